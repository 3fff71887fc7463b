/*
 * Tests the functions that fill each reading's character list from the entries that have that
 * reading or that cite it in their meaning, and the function that clears the lists. Each call
 * takes entry rows and reading rows and returns a CharacterListOutcome. Its handled count feeds
 * report(), and its updates hold only the lists that change. Citation matching is pinned down case
 * by case, and ReadingCitationScanner reports each cited reading as an index into the reading list
 * it was built from.
 */
#include "MaintenanceFixtures.h"
#include "maintenance/CharacterListJobs.h"
#include "maintenance/ReadingCitationScanner.h"
#include "maintenance/TextKeys.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

// Flattens the updates to (reading id, list) pairs in the outcome's order, so a whole outcome can
// be compared in one expectation.
std::vector<std::pair<qint64, QString>> updates(const CharacterListOutcome& outcome)
{
    std::vector<std::pair<qint64, QString>> result;
    for (const ListUpdate& update : outcome.updates)
        result.emplace_back(update.readingId, update.characters);
    return result;
}

TEST(FillListsFromReadings, AppendsInEntryOrderWithoutRepeating)
{
    // The entries are listed out of id order, yet the lists come out in id order: 艾 (id 1) goes
    // before 爱 (id 3), and entry 4 adds nothing because 艾 is already there. AI3 finds ai3 without
    // regard to case.
    const std::vector<EntryRow> entries = {entry(3, u"爱", u"ai3"), entry(1, u"艾", u"AI3"),
                                           entry(2, u"碍", u"ngai6"), entry(4, u"艾", u"ai3")};
    // Reading 10 starts empty and gets "艾|爱" with no leading separator. 11 already holds 艾 and
    // only gains 爱. 12 starts NULL. 13 has no entry, so it is counted without an update. 14 and 15
    // have an empty or NULL reading and are skipped.
    const std::vector<ReadingRow> readings = {reading(10, u"ai3", u""), reading(11, u"ai3", u"艾"),
                                              reading(12, u"ngai6", nullptr), reading(13, u"ka5", u"卡"),
                                              reading(14, u"", u"x"), reading(15, nullptr, u"y")};
    const CharacterListOutcome outcome = fillListsFromReadings(entries, readings);
    // Skipped readings are not counted; a reading no entry has is counted but unchanged.
    EXPECT_EQ(outcome.handled, 4);
    EXPECT_EQ(outcome.report(), QStringLiteral("完成，共处理:4"));
    using U = std::pair<qint64, QString>;
    EXPECT_EQ(updates(outcome), (std::vector<U>{{10, QStringLiteral("艾|爱")}, {11, QStringLiteral("艾|爱")},
                                                {12, QStringLiteral("碍")}}));
}

TEST(FillListsFromReadings, SubstringTestOverTheWholeListText)
{
    // The list is searched as text: a character inside a longer entry counts as present.
    const std::vector<EntryRow> entries = {entry(1, u"艾", u"ai3"), entry(2, u"|", u"ai3"),
                                           entry(3, nullptr, u"ai3"), entry(4, u"", u"ai3")};
    // The list holds 艾 and | as text, so entries 1 and 2 add nothing, and the NULL and empty
    // characters add nothing either. The reading still counts once.
    const CharacterListOutcome outcome = fillListsFromReadings(entries, {reading(10, u"ai3", u"艾爱|𠀀")});
    EXPECT_TRUE(outcome.updates.empty());
    EXPECT_EQ(outcome.handled, 1);
}

TEST(FillListsFromReadings, EmptyTablesAndCharactersOutsideTheBmp)
{
    // Even with no rows at all the report comes out, with a count of zero.
    EXPECT_EQ(fillListsFromReadings({}, {}).report(), QStringLiteral("完成，共处理:0"));
    // Each character here takes two UTF-16 units and is appended whole after the existing 𠀁, which
    // does not make 𠀀 count as present. KA1 matches ka1 without regard to case.
    const CharacterListOutcome outcome =
        fillListsFromReadings({entry(1, u"𠀀", u"ka1"), entry(2, u"𪚥", u"ka1")}, {reading(5, u"KA1", u"𠀁")});
    ASSERT_EQ(outcome.updates.size(), 1u);
    EXPECT_EQ(outcome.updates[0].characters, QStringLiteral("𠀁|𠀀|𪚥"));
}

// True counts past what a 16-bit counter holds.
TEST(CharacterListJobs, CountBeyondSixteenBits)
{
    // Every reading is the same row. Fill with no entries only counts them, and clear counts them
    // whatever their lists hold.
    for (const qint64 count : {32767, 32768}) {
        const std::vector<ReadingRow> readings(std::size_t(count), reading(1, u"ka1", u""));
        EXPECT_EQ(fillListsFromReadings({}, readings).report(), QStringLiteral("完成，共处理:") + QString::number(count));
        EXPECT_EQ(clearLists(readings).handled, count);
    }
}

TEST(ClearLists, EmptiesEveryListToTheEmptyText)
{
    // Reading 3 already holds the empty text and gets no update. Reading 2 has a NULL reading yet
    // is counted, and its NULL list is written as the empty text, unlike fill, which skips it.
    // Reading 4's "|" is replaced.
    const std::vector<ReadingRow> readings = {reading(1, u"ka1", u"艾|爱"), reading(2, nullptr, nullptr),
                                              reading(3, u"", u""), reading(4, u"ai3", u"|")};
    const CharacterListOutcome outcome = clearLists(readings);
    EXPECT_EQ(outcome.handled, 4);
    using U = std::pair<qint64, QString>;
    EXPECT_EQ(updates(outcome), (std::vector<U>{{1, QString()}, {2, QString()}, {4, QString()}}));
    // The written list is an empty QString that is not null, so it stands for the empty text
    // rather than NULL.
    for (const ListUpdate& update : outcome.updates)
        EXPECT_FALSE(update.characters.isNull());
}

TEST(CharacterListJobs, Titles)
{
    EXPECT_EQ(characterListStartTitle(), QStringLiteral("正在比较....."));
    // The progress titles put the running count, a closing parenthesis and the reading together.
    // Fill and clear differ only in the verb.
    EXPECT_EQ(fillListProgressTitle(12, QStringLiteral("ka5")), QStringLiteral("12)正在比较ka5"));
    EXPECT_EQ(clearListProgressTitle(12, QStringLiteral("ka5")), QStringLiteral("12)正在处理ka5"));
    EXPECT_EQ(clearLists({}).report(), QStringLiteral("完成，共处理:0"));
}

// One case below: the meaning text of a single entry, the reading to look for, and whether the
// entry should be appended to that reading's list.
struct CitationCase {
    const char16_t* meaning;
    const char16_t* reading;
    bool cited;
};

// Lets googletest print a failing case as its meaning and reading rather than as raw pointers.
void PrintTo(const CitationCase& c, std::ostream* os)
{
    *os << QString::fromUtf16(c.meaning).toStdString() << " / " << QString::fromUtf16(c.reading).toStdString();
}

class ReadingCitation : public ::testing::TestWithParam<CitationCase> {};

TEST_P(ReadingCitation, WholeReadingsOnly)
{
    const CitationCase& c = GetParam();
    // The entry's own reading "x" matches no probe, so an update can only come from a citation in
    // its meaning.
    const CharacterListOutcome outcome =
        fillListsFromMeanings({entry(1, u"艾", u"x", c.meaning)}, {reading(7, c.reading, u"")});
    EXPECT_EQ(!outcome.updates.empty(), c.cited);
}

// Together the cases give the rule. The reading is looked for with ASCII letters compared
// case-blind. An occurrence that follows an ASCII letter or is followed by an ASCII digit is
// passed over, and the search goes on. So "aa1a1" cites a1 at its second occurrence, while
// "[KA1（卡）]" and "a12" do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadingCitation,
    ::testing::Values(
        CitationCase{u"[AI3（爱）]", u"ai3", true}, CitationCase{u"ai3", u"AI3", true},
        CitationCase{u"[KA1（卡）]", u"a1", false}, CitationCase{u"[NGAI1（捱）]", u"a1", false},
        CitationCase{u"ka1 a1", u"a1", true}, CitationCase{u"aa1a1", u"a1", true},
        CitationCase{u"a12", u"a1", false}, CitationCase{u"a1b", u"a1", true},
        CitationCase{u"1a1", u"a1", true},
        // The bounds of the letter ranges before the reading, and of the digits after it.
        CitationCase{u"@a1", u"a1", true}, CitationCase{u"Aa1", u"a1", false},
        CitationCase{u"Za1", u"a1", false}, CitationCase{u"[a1", u"a1", true},
        CitationCase{u"`a1", u"a1", true}, CitationCase{u"aa1", u"a1", false},
        CitationCase{u"za1", u"a1", false}, CitationCase{u"{a1", u"a1", true},
        CitationCase{u"a1/", u"a1", true}, CitationCase{u"a10", u"a1", false},
        CitationCase{u"a19", u"a1", false}, CitationCase{u"a1:", u"a1", true},
        // Letters and digits outside ASCII do not count; case is ASCII only.
        CitationCase{u"Äa1", u"a1", true}, CitationCase{u"Ｘa1", u"a1", true}, CitationCase{u"a1１", u"a1", true},
        CitationCase{u"𠀀a1𠀀", u"a1", true}, CitationCase{u"ÄI3", u"äi3", false},
        // Wildcards and quotes are plain characters.
        CitationCase{u"ab1", u"a%1", false}, CitationCase{u"a%1", u"a%1", true},
        CitationCase{u"ab1", u"a_1", false}, CitationCase{u"a\\1", u"a\\1", true},
        CitationCase{u"k'a1", u"k'a1", true}, CitationCase{u"[ AI3（爱）]", u" ai3", true},
        CitationCase{u"", u"a1", false}));

TEST(FillListsFromMeanings, NullMeaningAndOverlappingReadings)
{
    // Entry 1's NULL meaning cites nothing. a1 is cited only by entry 4, since inside ka1 and
    // ngai1 it follows a letter. NGAI1 is cited by entries 2 and 3 case-blind and gives "卡|捱" in
    // id order. gai1 inside ngai1 follows n, so reading 4 gets no update.
    const std::vector<EntryRow> entries = {entry(1, u"艾", u"x", nullptr), entry(2, u"卡", u"x", u"ka1，ngai1"),
                                           entry(3, u"捱", u"x", u"又ngai1"), entry(4, u"阿", u"x", u"a1")};
    const std::vector<ReadingRow> readings = {reading(1, u"a1"), reading(2, u"ka1"), reading(3, u"NGAI1"),
                                              reading(4, u"gai1")};
    using U = std::pair<qint64, QString>;
    EXPECT_EQ(updates(fillListsFromMeanings(entries, readings)),
              (std::vector<U>{{1, QStringLiteral("阿")}, {2, QStringLiteral("卡")}, {3, QStringLiteral("卡|捱")}}));
}

TEST(ReadingCitationScanner, ReportsEachCitedReadingOnceInOrderOfFirstCitation)
{
    // The scanner is built once from the readings, and the callback receives an index into this
    // list.
    ReadingCitationScanner scanner({QStringLiteral("ngai1"), QStringLiteral("a1"), QStringLiteral("gai1"),
                                    QStringLiteral("ka1")});
    std::vector<int> cited;
    // ka1 (index 3) is met first, then NGAI1 (index 0), then a1 (index 1). The second ka1 is not
    // reported again. gai1 follows a letter both in NGAI1 and in xgai1, so it is never cited.
    scanner.scan(u"ka1 NGAI1 a1 ka1 xgai1", [&](int n) { cited.push_back(n); });
    EXPECT_EQ(cited, (std::vector<int>{3, 0, 1}));
    cited.clear();
    // A new scan reports ka1 again, so each reading is reported once per scan, not once for the
    // scanner's life.
    scanner.scan(u"ka1", [&](int n) { cited.push_back(n); });
    EXPECT_EQ(cited, std::vector<int>{3});
}

} // namespace
} // namespace tessaly
