/*
 * Tests the commands that mark one entry of a character as its common reading and that reset every
 * entry's mark, once for each database kind. Each test adds entries with addEntries, calls
 * setCommonReading, setCommonReadingOf or resetPriorities, then reads the yx values back in id
 * order with priorities(). Entries of a second character are added next to them and checked after
 * every call, so a command that reached past the chosen character fails. The reset test expects no
 * entries before it adds its own.
 */
#include "lookup/CharacterLookup.h"
#include "lookup/CommonReading.h"
#include "storage/Statements.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

using namespace tessaly;

namespace {

// A null QVariant that still has type int, so a priority can be written as null; priorities()
// reads it back as -1.
const QVariant kNullNumber{QMetaType::fromType<int>()};

class CommonReadingTest : public test::ConnectedDictionaryTest {
protected:
    // Adds one entry of the character per priority and returns the new ids in the same order; the
    // lambda gives every entry the same text, so only the priority tells them apart.
    QList<qint64> addEntries(const QString& character, const QList<QVariant>& priorities)
    {
        return test::addEntries(*db, character, priorities, [](int) { return QStringLiteral("义"); });
    }

    // The priorities of a character's entries in id order; -1 stands for null.
    QList<int> priorities(const QString& character)
    {
        QList<int> values;
        for (const test::Row& row : test::rows(*db, sql::kEntriesOfCharacter, {character})) {
            const QVariant yx = row.value(QStringLiteral("yx"));
            values << (yx.isNull() ? -1 : yx.toInt());
        }
        return values;
    }
};

// Each case marks the entry at index chosen, counted from 0, and expects that entry at 1 and every
// other at 0, nulls included; the call returns the chosen entry's character.
TEST_P(CommonReadingTest, ChosenEntryBecomesTheOnlyCommonReadingOfItsCharacter)
{
    struct Case {
        const char* name;
        QString character;
        QList<QVariant> before;
        int chosen;
        QList<int> after;
    };
    // Only the twelfth of twelve entries is marked; choosing the first must bring it to 0, so
    // clearing covers every entry of the character.
    QList<QVariant> twelve(12, 0);
    twelve[11] = 1; // beyond the slots, yet it loses its mark
    QList<int> twelveAfter(12, 0);
    twelveAfter[0] = 1;
    // Each case uses its own character, so entries from earlier cases never show up in a later
    // one's priorities.
    const Case cases[] = {
        {"second of three", QStringLiteral("许"), {0, 0, 0}, 1, {0, 1, 0}},
        {"moves the mark", QStringLiteral("行"), {1, kNullNumber, 0}, 2, {0, 0, 1}},
        {"already common", QStringLiteral("重"), {0, 1}, 1, {0, 1}},
        {"several marked before", QStringLiteral("两"), {1, 1, 1}, 0, {1, 0, 0}},
        {"twelfth entry cleared", QStringLiteral("多"), twelve, 0, twelveAfter},
    };
    // Readings of another character, which the command must never touch.
    const QList<qint64> others = addEntries(QStringLiteral("好"), {0, 1, kNullNumber});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<qint64> ids = addEntries(c.character, c.before);
        // For example, "moves the mark" starts at {1, null, 0}, picks index 2 and expects {0, 0,
        // 1}: both the old mark and the null become 0.
        EXPECT_EQ(setCommonReading(*db, ids[c.chosen]), c.character);
        EXPECT_EQ(priorities(c.character), c.after);
        // The other character stays {0, 1, -1} after every case, its null kept as null.
        EXPECT_EQ(priorities(QStringLiteral("好")), (QList<int>{0, 1, -1}));
    }
}

// The character is the chosen entry's own, whatever the user typed since the
// lookup: the typed character keeps its common reading.
TEST_P(CommonReadingTest, TypedCharacterKeepsItsCommonReading)
{
    const QList<qint64> xu = addEntries(QStringLiteral("许"), {1, 0});
    addEntries(QStringLiteral("好"), {0, 1});
    const CharacterLookupResult shown = lookUpCharacter(*db, QStringLiteral("许"));
    ASSERT_EQ(shown.readingSlots.size(), 2);

    // The entry is named by the slot's id; 好 keeps its own mark of 1.
    EXPECT_EQ(setCommonReading(*db, shown.readingSlots[1].id), QStringLiteral("许"));
    EXPECT_EQ(priorities(QStringLiteral("许")), (QList<int>{0, 1}));
    EXPECT_EQ(priorities(QStringLiteral("好")), (QList<int>{0, 1}));

    const CharacterLookupResult refreshed = lookUpCharacter(*db, QStringLiteral("许"));
    // The refreshed lookup selects the newly common slot, and only that slot's caption carries
    // [常用].
    EXPECT_EQ(refreshed.selectedSlot, 1);
    EXPECT_EQ(refreshed.readingSlots[1].id, xu[1]);
    EXPECT_EQ(refreshed.readingSlots[1].caption, QStringLiteral("许 → [r2] [常用]"));
    EXPECT_EQ(refreshed.readingSlots[0].caption, QStringLiteral("许 → [r1]"));
}

TEST_P(CommonReadingTest, UnknownEntryWritesNothing)
{
    const QList<qint64> ids = addEntries(QStringLiteral("许"), {1, kNullNumber});
    // An id 100 past the last one added matches no entry: the call returns nullopt and both
    // priorities, the null too, stay as they were.
    EXPECT_EQ(setCommonReading(*db, ids.last() + 100), std::nullopt);
    EXPECT_EQ(priorities(QStringLiteral("许")), (QList<int>{1, -1}));
}

// By character and reading, as the command line names an entry.
TEST_P(CommonReadingTest, NamedEntryBecomesCommonAndAnUnknownOneWritesNothing)
{
    // twin adds a second r1 entry after these three, so 许 has four priorities, checked in id
    // order.
    const QList<qint64> xu = addEntries(QStringLiteral("许"), {1, 0, kNullNumber});
    const QList<qint64> twin = addEntries(QStringLiteral("许"), {0}); // a second r1, later
    // Entries of %, a wildcard in SQL LIKE patterns; they must keep {0, 1} whichever character is
    // named.
    addEntries(QStringLiteral("%"), {0, 1});
    const struct {
        const char* name;
        QString character;
        QString reading;
        std::optional<qint64> marked;
        QList<int> xuAfter;
    } cases[] = {
        {"third", QStringLiteral("许"), QStringLiteral("r3"), xu[2], {0, 0, 1, 0}},
        {"letter case aside", QStringLiteral("许"), QStringLiteral("R2"), xu[1], {0, 1, 0, 0}},
        {"the first of two alike", QStringLiteral("许"), QStringLiteral("r1"), xu[0], {1, 0, 0, 0}},
        {"no such reading", QStringLiteral("许"), QStringLiteral("r"), std::nullopt, {1, 0, 0, 0}},
        {"a pattern character is no pattern", QStringLiteral("_"), QStringLiteral("r1"), std::nullopt, {1, 0, 0, 0}},
        {"a character without entries", QStringLiteral("好"), QStringLiteral("r1"), std::nullopt, {1, 0, 0, 0}},
    };
    ASSERT_EQ(twin.size(), 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases run on the state the one before left: once "the first of two alike" marks xu[0]
        // rather than the later r1, the three failing cases must leave {1, 0, 0, 0} unchanged.
        EXPECT_EQ(setCommonReadingOf(*db, c.character, c.reading), c.marked);
        EXPECT_EQ(priorities(QStringLiteral("许")), c.xuAfter);
        EXPECT_EQ(priorities(QStringLiteral("%")), (QList<int>{0, 1}));
    }
}

TEST_P(CommonReadingTest, ResetClearsEveryEntryAndCountsThem)
{
    // With no entries the callback never runs and the count is 0.
    EXPECT_EQ(resetPriorities(*db, [](qint64, const QString&) { FAIL() << "no entry to report"; }), 0);

    const QList<qint64> xu = addEntries(QStringLiteral("许"), {1, 0});
    const QList<qint64> hou = addEntries(QStringLiteral("好"), {kNullNumber, 1});
    QList<QPair<qint64, QString>> reported;
    // Each cleared entry is reported with its id and character; 许's come before 好's because they
    // were added first.
    const qint64 count = resetPriorities(*db, [&reported](qint64 id, const QString& character) {
        reported.append({id, character});
    });
    // All four are counted, including those already at 0 and the null one.
    EXPECT_EQ(count, 4);
    const QList<QPair<qint64, QString>> expected{
        {xu[0], QStringLiteral("许")}, {xu[1], QStringLiteral("许")},
        {hou[0], QStringLiteral("好")}, {hou[1], QStringLiteral("好")}};
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(priorities(QStringLiteral("许")), (QList<int>{0, 0}));
    EXPECT_EQ(priorities(QStringLiteral("好")), (QList<int>{0, 0}));
}

// A 16-bit counter would wrap past 32767 entries.
TEST_P(CommonReadingTest, ResetCountsBeyondSixteenBits)
{
    // 33000 is above 32767, the largest signed 16-bit value, so a wrapped count would differ.
    constexpr int kEntries = 33000;
    // A recursive common table expression inserts kEntries rows of 许 in one statement, readings
    // r1, r2 and so on, each at priority 1.
    db->execute(QStringLiteral("insert into zidian1 (xin, pinyin, yx) "
                               "with recursive n(i) as (select 1 union all select i + 1 from n where i < ?) "
                               "select '许', 'r' || i, 1 from n"),
                {kEntries});
    qint64 reported = 0;
    EXPECT_EQ(resetPriorities(*db, [&reported](qint64, const QString&) { ++reported; }), kEntries);
    EXPECT_EQ(reported, kEntries);
    // No row may be left null or non-zero.
    EXPECT_EQ(db->scalar(QStringLiteral("select count(*) from zidian1 where yx is null or yx <> 0")).toInt(), 0);
}

// Runs every test above once for each database kind, named by test::kindName.
INSTANTIATE_TEST_SUITE_P(BothDatabases, CommonReadingTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
