#include "editing/RimeImportPlan.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

QString s(const char16_t* text) { return QString::fromUtf16(text); }

// A dictionary of the given entry lines, parsed as a file holds them.
RimeDictionary dictionary(const char* lines)
{
    return parseRimeDictionary(QByteArray("---\nname: t\n...\n") + lines, QStringLiteral("t.dict.yaml"));
}

const RimeDictionary kNone = dictionary("");

// The entries planned, as "character reading priority".
QStringList entriesOf(const RimeImportPlan& plan)
{
    QStringList rows;
    for (const PlannedEntry& entry : plan.entries)
        rows << QStringLiteral("%1 %2 %3").arg(entry.character, entry.reading).arg(entry.priority);
    return rows;
}

// The rules planned, as "character phrase reading".
QStringList rulesOf(const RimeImportPlan& plan)
{
    QStringList rows;
    for (const PlannedPhraseRule& rule : plan.phraseRules)
        rows << QStringLiteral("%1 %2 %3").arg(rule.character, rule.phrase, rule.reading);
    return rows;
}

QStringList u(std::initializer_list<const char16_t*> texts)
{
    QStringList list;
    for (const char16_t* text : texts)
        list << s(text);
    return list;
}

// What the database holds after the plan is written on top of `existing`.
ExistingRows applied(ExistingRows existing, const RimeImportPlan& plan)
{
    for (const PlannedEntry& entry : plan.entries) {
        existing.entries.append({entry.character, entry.reading});
        if (entry.priority == 1)
            existing.commonReadings.insert(entry.character, entry.reading);
    }
    existing.readings += plan.readings;
    for (const PlannedPhraseRule& rule : plan.phraseRules)
        existing.phraseRules.append({rule.character, rule.phrase});
    return existing;
}

TEST(RimeImportPlanTest, MarksTheReadingWithTheHighestWeightCommon)
{
    struct Case {
        const char* name;
        const char* lines;
        QStringList entries;
    };
    const Case cases[] = {
        {"percentages", "行\thang4\t80%\n行\thong4\t15%\n行\thang6\t5%\n",
         u({u"行 hang4 1", u"行 hong4 0", u"行 hang6 0"})},
        {"highest listed last", "行\thong4\t1\n行\thang6\t2\n行\thang4\t3\n",
         u({u"行 hong4 0", u"行 hang6 0", u"行 hang4 1"})},
        {"near miss", "行\thong4\t2.5\n行\thang4\t2.51\n", u({u"行 hong4 0", u"行 hang4 1"})},
        {"first among equals", "行\thong4\t5\n行\thang4\t5\n", u({u"行 hong4 1", u"行 hang4 0"})},
        {"no weight is the highest", "行\thong4\t100%\n行\thang4\n行\thang6\n",
         u({u"行 hong4 0", u"行 hang4 1", u"行 hang6 0"})},
        {"zero weights", "行\thong4\t0\n行\thang4\t0%\n", u({u"行 hong4 1", u"行 hang4 0"})},
        {"one reading", "好\thou2\t0\n", u({u"好 hou2 1"})},
        // The same reading twice, in any letter case, is one row: the first written.
        {"repeated reading", "好\thou2\t1\n好\tHOU2\t9\n好\thou3\t5\n", u({u"好 hou2 1", u"好 hou3 0"})},
        {"characters apart", "好\thou2\n行\thang4\n𠀀\tsup1\n", u({u"好 hou2 1", u"行 hang4 1", u"𠀀 sup1 1"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RimeImportPlan plan = planRimeImport(dictionary(c.lines), kNone, {});
        EXPECT_EQ(entriesOf(plan), c.entries);
        EXPECT_EQ(plan.skippedCharacterLines, 0);
    }
}

TEST(RimeImportPlanTest, SkipsCharacterLinesThatAreNotOneCharacterWithOneSyllable)
{
    const RimeImportPlan plan = planRimeImport(dictionary("好\thou2 hou3\t9\n"   // two syllables
                                                          "好人\thou2\t9\n"      // two characters
                                                          "𠀀\tsup1\n"           // one code point outside the BMP
                                                          "好\thou2\n"),
                                               kNone, {});
    EXPECT_EQ(entriesOf(plan), u({u"𠀀 sup1 1", u"好 hou2 1"}));
    EXPECT_EQ(plan.skippedCharacterLines, 2);
    EXPECT_EQ(plan.entries.back().line, 7);
}

TEST(RimeImportPlanTest, KeepsWhatTheDatabaseHolds)
{
    ExistingRows existing;
    existing.entries = {{s(u"好"), QStringLiteral("HOU2")}, {s(u"行"), QStringLiteral("hong4")}};
    existing.commonReadings = {{s(u"好"), QStringLiteral("HOU2")}};
    existing.readings = {QStringLiteral("Hou2"), QStringLiteral("hong4")};
    const RimeImportPlan plan = planRimeImport(dictionary("好\thou3\t1\n好\thou2\t9\n"
                                                          "行\thang4\t1\n行\thong4\t9\n"
                                                          "人\tjan4\n"),
                                               kNone, existing);
    // 好 keeps its common reading; 行's best reading is already a row of its
    // own, left as it is, so no new row becomes common.
    EXPECT_EQ(entriesOf(plan), u({u"好 hou3 0", u"行 hang4 0", u"人 jan4 1"}));
    EXPECT_EQ(plan.readings, QStringList({"hou3", "hang4", "jan4"}));
}

TEST(RimeImportPlanTest, AddsEachNewReadingOnce)
{
    ExistingRows existing;
    existing.readings = {QStringLiteral("JAT1")};
    const RimeImportPlan plan = planRimeImport(dictionary("一\tjat1\n好\thou2\n號\tHou2\n好\thou3\n"),
                                               dictionary("一好\tjat1 hou1\n"), existing);
    EXPECT_EQ(plan.readings, QStringList({"hou2", "hou3", "hou1"}));
}

TEST(RimeImportPlanTest, AddsARuleWhereAWordReadsACharacterOtherwise)
{
    const RimeDictionary characters = dictionary("行\thang4\t9\n行\thong4\t1\n銀\tngan4\n人\tjan4\n"
                                                 "長\tcoeng4\t9\n長\tzoeng2\t1\n大\tdaai6\n");
    struct Case {
        const char* name;
        const char* lines;
        QStringList rules;
        qint64 skipped = 0;
    };
    const Case cases[] = {
        {"differs", "銀行\tngan4 hong4\n", u({u"行 銀行 hong4"})},
        {"same as common", "行人\thang4 jan4\n", {}},
        {"letter case only", "行人\tHANG4 jan4\n", {}},
        {"two differ", "長大\tzoeng2 daai2\n", u({u"長 長大 zoeng2", u"大 長大 daai2"})},
        {"no common reading", "的士\tdik1 si2\n", u({u"的 的士 dik1", u"士 的士 si2"})},
        {"at its first place only", "行行\thong4 hang4\n行行出\thang4 hong4 ceot1\n",
         u({u"行 行行 hong4", u"出 行行出 ceot1"})},
        {"six characters", "銀行行長大人\tngan4 hong4 hong4 zoeng2 daai6 jan4\n",
         u({u"行 銀行行長大人 hong4", u"長 銀行行長大人 zoeng2"})},
        {"outside the BMP", "𠀀行\tsup1 hong4\n", u({u"𠀀 𠀀行 sup1", u"行 𠀀行 hong4"})},
        {"seven characters", "銀行行長大人物\tngan4 hong4 hong4 zoeng2 daai6 jan4 mat6\n", {}, 1},
        {"one character", "行\thong4\n", {}, 1},
        {"fewer syllables", "銀行\tngan4hong4\n", {}, 1},
        {"more syllables", "銀行\tngan4 hong4 hong4\n", {}, 1},
        {"best weighted line of a word", "銀行\tngan4 hang4\t1\n銀行\tngan4 hong4\t5\n銀行\tngan4 hang6\t5\n",
         u({u"行 銀行 hong4"})},
        {"one rule per character and phrase", "銀行\tngan4 hong4\n銀行\tngan4 hang6\n", u({u"行 銀行 hong4"})},
        {"phrases apart by case", "AA制\tei1 ei1 zai3\naa制\tei1 ei1 zai3\n",
         u({u"A AA制 ei1", u"制 AA制 zai3"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RimeImportPlan plan = planRimeImport(characters, dictionary(c.lines), {});
        EXPECT_EQ(rulesOf(plan), c.rules);
        EXPECT_EQ(plan.skippedWordLines, c.skipped);
    }
}

TEST(RimeImportPlanTest, ComparesWordsWithTheCommonReadingTheDatabaseKeeps)
{
    ExistingRows existing;
    existing.entries = {{s(u"行"), QStringLiteral("hong4")}};
    existing.commonReadings = {{s(u"行"), QStringLiteral("hong4")}};
    existing.phraseRules = {{s(u"長"), s(u"行長")}};
    const RimeImportPlan plan = planRimeImport(dictionary("行\thang4\t9\n長\tcoeng4\n"),
                                               dictionary("銀行\tngan4 hong4\n行人\thang4 jan4\n"
                                                          "行長\thong4 zoeng2\n"),
                                               existing);
    EXPECT_EQ(rulesOf(plan), u({u"銀 銀行 ngan4", u"行 行人 hang4", u"人 行人 jan4"}));
}

TEST(RimeImportPlanTest, AddsNothingWhenRunAgain)
{
    ExistingRows existing;
    existing.entries = {{s(u"行"), QStringLiteral("HANG4")}};  // the best reading, not common
    existing.readings = {QStringLiteral("ccc1")};
    const RimeDictionary characters = dictionary("行\thang4\t9\n行\thong4\t1\n長\tcoeng4\t9\n長\tzoeng2\t1\n"
                                                 "好\thou2\n好\thou3\n好\tHOU2\n");
    const RimeDictionary words = dictionary("銀行\tngan4 hong4\n行長\thong4 zoeng2\n好好\thou2 hou2\n"
                                            "好人\thou3 jan4\n");
    const RimeImportPlan first = planRimeImport(characters, words, existing);
    ASSERT_FALSE(first.entries.empty());
    ASSERT_FALSE(first.phraseRules.empty());

    const RimeImportPlan again = planRimeImport(characters, words, applied(existing, first));
    EXPECT_EQ(entriesOf(again), QStringList());
    EXPECT_EQ(again.readings, QStringList());
    EXPECT_EQ(rulesOf(again), QStringList());
}

} // namespace
} // namespace tessaly
