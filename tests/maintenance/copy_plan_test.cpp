/*
 * Pins down with hand-built examples how planZidian1, planZidian2, planZidian3 and planConfig turn
 * a source table and a target table into a TablePlan of updates, inserts and a count. Keys match
 * with ASCII letters compared case-blind, and NULL matches only NULL. The table-specific cases
 * show which source row wins when several hit one key, which target row is written, and when a
 * found row needs no write. Small builders fill the columns a case does not care about with fixed
 * defaults.
 */
#include "maintenance/CopyPlan.h"
#include "support/CopyReference.h"

#include <gtest/gtest.h>

#include <set>

using namespace tessaly;
using namespace tessaly::sync;

namespace {

// Turns UTF-8 into a present NullableText, while kNull is the absent one.
NullableText t(const char* text) { return QString::fromUtf8(text); }
const NullableText kNull = std::nullopt;

// Builds a zidian1 row with priority 0 and a default meaning. Other columns keep EntryRow's
// defaults, so expected inserts must be made with the same builder.
EntryRow entry(qint64 id, NullableText xin, NullableText pinyin, const char* meaning = "义")
{
    EntryRow row;
    row.id = id;
    row.character = std::move(xin);
    row.reading = std::move(pinyin);
    row.meaning = t(meaning);
    row.priority = 0;
    return row;
}

// A zidian2 row whose recording is NULL unless one is given.
ReadingRow reading(qint64 id, NullableText yin, NullableText xin, NullableBytes du = std::nullopt)
{
    ReadingRow row;
    row.id = id;
    row.reading = std::move(yin);
    row.characters = std::move(xin);
    row.recording = std::move(du);
    return row;
}

PhraseRuleRow phrase(qint64 id, NullableText xin, NullableText ci, NullableText yin) { return {id, std::move(xin), std::move(ci), std::move(yin)}; }

// Every config row gets the same first text, so only the second text and the small int vary.
ConfigRow config(qint64 id, const char* ver, qint16 slee) { return {id, t("情景"), t(ver), slee}; }

// The ids of the rows a plan updates, in plan order.
template <class Row>
std::vector<qint64> updatedIds(const TablePlan<Row>& plan)
{
    std::vector<qint64> ids;
    for (const auto& update : plan.updates)
        ids.push_back(update.values.id);
    return ids;
}

TEST(CopyPlan, Zidian1KeepsFoundEntriesAndAddsEachMissingKeyOnce)
{
    const std::vector<EntryRow> target{entry(5, t("好"), t("hou2"), "旧义"), entry(9, t("好"), kNull)};
    const std::vector<EntryRow> source{
        entry(1, t("好"), t("HOU2"), "新义"), // found without regard to case: untouched, not counted
        entry(2, t("好"), t("hou3")),         // a near miss: added
        entry(3, t("好"), t("Hou3"), "后来"), // finds the row added just before
        entry(4, t("好"), kNull, "新义"),     // NULL finds the target's NULL
        entry(5, t("好"), t("")),             // the empty text is not NULL: added
        entry(6, t("好"), t(""), "后来"),
    };
    const auto plan = planZidian1(source, target);
    // Only the two inserts are counted: in zidian1 a found source row is neither written nor
    // counted.
    EXPECT_EQ(plan.counted, 2);
    EXPECT_TRUE(plan.updates.empty());
    ASSERT_EQ(plan.inserts.size(), 2u);
    // The inserts carry id 0 and the first source row's values. Rows 3 and 6 find the rows added
    // for 2 and 5 and change nothing, so "后来" never appears and each insert stands for one source
    // row.
    EXPECT_EQ(plan.inserts[0].values, entry(0, t("好"), t("hou3")));
    EXPECT_EQ(plan.inserts[1].values, entry(0, t("好"), t("")));
    for (const auto& insert : plan.inserts)
        EXPECT_EQ(insert.sourceRows, 1);
}

TEST(CopyPlan, Zidian2OverwritesTheFirstRowWithTheLastSourceValues)
{
    // The target lists its rows out of id order; the lowest id is the first row.
    const std::vector<ReadingRow> target{reading(8, t("ka5"), t("乙"), QByteArray("old8")),
                                         reading(3, t("KA5"), t("甲"), QByteArray("old3"))};
    const std::vector<ReadingRow> source{
        reading(1, t("ka5"), t("丙"), QByteArray("one")),
        reading(2, t("Ka5"), t("丁"), QByteArray()),  // a zero-byte recording
        reading(3, t("hoeng1"), t("戊"), std::nullopt),
        reading(4, t("HOENG1"), t("己"), QByteArray("two")),
    };
    // With or without copying recordings, the four source rows fall into two keys and all four are
    // counted.
    for (const bool recordings : {false, true}) {
        const auto plan = planZidian2(source, target, {recordings, true});
        EXPECT_EQ(plan.counted, 4);
        ASSERT_EQ(plan.updates.size(), 1u);
        // Both target rows match ka5 case-blind. Id 3, the lowest, is written although it is
        // listed second, and row 8 is left alone.
        EXPECT_EQ(plan.updates[0].values.id, 3);
        // The last matching source row, id 2, gives the spelling and the list, so the update
        // stands for two source rows.
        EXPECT_EQ(plan.updates[0].values.reading, t("Ka5"));
        EXPECT_EQ(plan.updates[0].values.characters, t("丁"));
        EXPECT_EQ(plan.updates[0].sourceRows, 2);
        ASSERT_EQ(plan.inserts.size(), 1u);
        // hoeng1 and HOENG1 become one new row carrying the last spelling.
        EXPECT_EQ(plan.inserts[0].values.reading, t("HOENG1"));
        EXPECT_EQ(plan.inserts[0].sourceRows, 2);
        if (recordings) {
            EXPECT_EQ(plan.updates[0].values.recording, NullableBytes(QByteArray())); // empty, not NULL, not the old bytes
            EXPECT_EQ(plan.inserts[0].values.recording, NullableBytes(QByteArray("two")));
        } else {
            EXPECT_EQ(plan.inserts[0].values.recording, NullableBytes()); // a new row has no recording
        }
    }
}

TEST(CopyPlan, Zidian2NullRecordingReplacesAnEarlierOne)
{
    const std::vector<ReadingRow> source{reading(1, t("ka5"), t("甲"), QByteArray("one")),
                                         reading(2, t("ka5"), t("甲"), std::nullopt)};
    // With an empty target the key becomes one insert, and the last row's NULL recording wins over
    // the earlier bytes.
    const auto plan = planZidian2(source, {}, {true, true});
    ASSERT_EQ(plan.inserts.size(), 1u);
    EXPECT_EQ(plan.inserts[0].values.recording, NullableBytes());
}

TEST(CopyPlan, FoundRowsAlreadyHoldingTheValuesNeedNoWriteButCount)
{
    const std::vector<ReadingRow> readings{reading(4, t("ka5"), t("甲"), QByteArray("one"))};
    const std::vector<ReadingRow> sameReading{reading(1, t("ka5"), t("甲"), QByteArray("one"))};
    // Each case pairs the two option flags with the number of writes expected for a source row
    // identical to the target row.
    struct Case {
        Zidian2Options options;
        size_t updates;
    };
    const Case cases[] = {
        {{false, false}, 0},
        {{true, true}, 0},
        {{true, false}, 1}, // the target's recording is unknown: written
    };
    for (const Case& c : cases) {
        const auto plan = planZidian2(sameReading, readings, c.options);
        EXPECT_EQ(plan.counted, 1);
        EXPECT_EQ(plan.updates.size(), c.updates);
        // The counted row shows up in countedWithoutWrite: 1 when nothing is written, 0 when the
        // row is updated.
        EXPECT_EQ(plan.countedWithoutWrite(), qint64(1 - c.updates));
    }
    const std::vector<ReadingRow> otherRecording{reading(1, t("ka5"), t("甲"), QByteArray("onE"))};
    // Bytes compare exactly, not case-blind. "onE" differs from "one" and is written when
    // recordings are copied, and the difference is ignored when they are not.
    EXPECT_EQ(planZidian2(otherRecording, readings, {true, true}).updates.size(), 1u);
    EXPECT_EQ(planZidian2(otherRecording, readings, {false, true}).updates.size(), 0u);
}

TEST(CopyPlan, Zidian3SavesFoundRowsAgainInTheSourceSpelling)
{
    const std::vector<PhraseRuleRow> target{phrase(2, t("好"), t("好AB"), t("hou2")),
                                         phrase(7, t("好"), t("好CD"), t("hou3"))};
    const std::vector<PhraseRuleRow> source{
        phrase(1, t("好"), t("好ab"), t("HOU2")), // same row, other case: written
        phrase(2, t("好"), t("好CD"), t("hou3")), // same spelling: counted, nothing to write
        phrase(3, t("好"), t("好CD"), t("hou4")), // near miss in the reading: added
        phrase(4, t("好"), t("好CD"), kNull),
    };
    const auto plan = planZidian3(source, target);
    EXPECT_EQ(plan.counted, 4);
    // Only row 2 is updated, because target row 7 already spells the second source row exactly.
    EXPECT_EQ(updatedIds(plan), std::vector<qint64>{2});
    // The update keeps target id 2 but takes every key column in the source's spelling.
    EXPECT_EQ(plan.updates[0].values, phrase(2, t("好"), t("好ab"), t("HOU2")));
    EXPECT_EQ(plan.inserts.size(), 2u);
    // Of the four counted rows, one gives the update and two the inserts. The one left, matching
    // row 7, is counted without a write.
    EXPECT_EQ(plan.countedWithoutWrite(), 1);
}

TEST(CopyPlan, ConfigRowsOverwriteTheFirstRowOneAfterAnother)
{
    const std::vector<ConfigRow> source{config(1, "1.2", 300), config(2, "1.3", 400), config(3, "1.5", 500)};
    // With no target row, the three source rows collapse into one insert holding the last row's
    // values.
    const auto intoEmpty = planConfig(source, {});
    EXPECT_EQ(intoEmpty.counted, 3);
    ASSERT_EQ(intoEmpty.inserts.size(), 1u);
    EXPECT_EQ(intoEmpty.inserts[0].values, config(0, "1.5", 500));
    EXPECT_EQ(intoEmpty.inserts[0].sourceRows, 3);

    // Of target ids 6 and 2, the lowest, 2, receives the last source values, and row 6 is not
    // touched.
    const auto intoRows = planConfig(source, {config(6, "1.0", 450), config(2, "1.1", 450)});
    EXPECT_EQ(intoRows.counted, 3);
    EXPECT_TRUE(intoRows.inserts.empty());
    EXPECT_EQ(updatedIds(intoRows), std::vector<qint64>{2});
    EXPECT_EQ(intoRows.updates[0].values, config(2, "1.5", 500));

    // An empty source counts nothing and touches no row, even when the target has one.
    const auto none = planConfig({}, {config(2, "1.1", 450)});
    EXPECT_EQ(none.counted, 0);
    EXPECT_TRUE(none.updates.empty() && none.inserts.empty());
}

TEST(CopyPlan, OnlyAsciiLetterCaseMatches)
{
    struct Case {
        const char* stored;
        const char* copied;
        bool found;
    };
    // @ and ` sit just before A and a, and [ and { just after Z and z. Each pair differs by the
    // same bit as an ASCII case pair, so only a check of the A-Z range keeps them apart.
    const Case cases[] = {
        {"HOENG1", "hoeng1", true},
        {"AZ1", "az1", true}, // both ends of A-Z
        {"@1", "`1", false},  // the neighbours of A and a
        {"[1", "{1", false},  // and of Z and z
        {"É1", "é1", false},
        {"İ4", "i4", false},
        {"I4", "ı4", false},
        {"Ǎ1", "ǎ1", false},
        {"Ａ1", "ａ1", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copied);
        // The options are default-constructed. A found key shows as an update of row 7, because 乙
        // differs from 甲, and a miss shows as one insert.
        const auto plan = planZidian2({reading(1, t(c.copied), t("乙"))}, {reading(7, t(c.stored), t("甲"))}, {});
        EXPECT_EQ(plan.inserts.size(), c.found ? 0u : 1u);
        EXPECT_EQ(updatedIds(plan), c.found ? std::vector<qint64>{7} : std::vector<qint64>{});
    }
}

TEST(CopyPlan, KeyColumnsNeverRunTogether)
{
    // Joined naively, ("ab", "c") and ("a", "bc") would be one key.
    const std::vector<PhraseRuleRow> target{phrase(1, t("a"), t("bc"), t("x1"))};
    // Row ("ab", "c", "x1") must not find ("a", "bc", "x1"), even though their first two columns
    // run together into the same text.
    const auto plan = planZidian3({phrase(1, t("ab"), t("c"), t("x1"))}, target);
    EXPECT_EQ(plan.inserts.size(), 1u);
    // An empty text is a key like any other, unlike NULL.
    const auto empty = planZidian3({phrase(1, t(""), t(""), t("")), phrase(2, t(""), t(""), t(""))}, {});
    EXPECT_EQ(empty.inserts.size(), 1u);
    EXPECT_EQ(empty.counted, 2);
}

TEST(CopyPlan, CountsPastSixteenBits)
{
    for (const qint64 rows : {32767, 32768}) {
        std::vector<PhraseRuleRow> source;
        for (qint64 i = 0; i < rows; ++i)
            source.push_back(phrase(i + 1, t("好"), QString::number(i), t("hou2")));
        const auto plan = planZidian3(source, {});
        // counted must reach 32768 without wrapping the way a 16-bit signed counter would.
        EXPECT_EQ(plan.counted, rows);
        EXPECT_EQ(qint64(plan.inserts.size()), rows);
    }
}

TEST(CopyPlan, ASecondRunWritesNothing)
{
    std::vector<ReadingRow> target{reading(1, t("ka5"), t("甲"), QByteArray("x"))};
    const std::vector<ReadingRow> source{reading(1, t("KA5"), t("乙"), QByteArray("y")),
                                         reading(2, t("hoeng1"), t("丙"), QByteArray()),
                                         reading(3, t("Hoeng1"), t("丁"), QByteArray("z")),
                                         reading(4, kNull, t("戊"), QByteArray("w")),
                                         reading(5, kNull, t("己"), std::nullopt)};
    const Zidian2Options options{true, true};
    // Applies the first plan to the target in place, with recordings copied.
    test::applyPlan(target, planZidian2(source, target, options), true);
    // Replanning against the updated target, every source row finds a row already holding its
    // key's last values, so all five are counted and nothing is written. The two NULL-reading rows
    // share one key whose last recording is NULL.
    const auto again = planZidian2(source, target, options);
    EXPECT_EQ(again.counted, 5);
    EXPECT_TRUE(again.inserts.empty());
    EXPECT_TRUE(again.updates.empty());
}

} // namespace
