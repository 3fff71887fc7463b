/*
 * Fixed-input tests for the polyphone and duplicate jobs. They pin down which bracketed reference
 * announcedReading takes from a meaning, which rows completePolyphones adds and how it reports
 * them, and which ids findDuplicates marks for deletion. They also check how its keys treat case,
 * empty and NULL values, and the exact report, question and title texts. The last two tests push
 * counts past 16-bit range to check the numbers in those texts. Rows come from the fixture helpers
 * entry and text.
 */
#include "MaintenanceFixtures.h"
#include "maintenance/DuplicateRemoval.h"
#include "maintenance/PolyphoneCompletion.h"

#include <gtest/gtest.h>

namespace tessaly {
namespace {

struct AnnouncedCase {
    // Raw UTF-16 pointers, so that a case can also hold a null meaning.
    const char16_t* meaning;
    const char16_t* reading; // nullptr: none
};

// Lets gtest print a failing case as its meaning, or NULL for a null pointer.
void PrintTo(const AnnouncedCase& c, std::ostream* os)
{
    *os << (c.meaning ? QString::fromUtf16(c.meaning).toStdString() : std::string("NULL"));
}

class AnnouncedReading : public ::testing::TestWithParam<AnnouncedCase> {};

TEST_P(AnnouncedReading, FirstReferenceOnly)
{
    // Both sides go through text, so a null pointer on either side compares as text(nullptr).
    EXPECT_EQ(announcedReading(text(GetParam().meaning)), text(GetParam().reading));
}

// Per the cases, the first reference wins over later ones, and broken or missing brackets give
// none. A leading space stays in the reading, and quotes, % and characters outside the BMP pass
// through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnnouncedReading,
    ::testing::Values(AnnouncedCase{u"艾草。又[AI3（爱）]", u"AI3"},
                      AnnouncedCase{u"[AI3（爱）]，[NGAI6（碍）]", u"AI3"},
                      AnnouncedCase{u"（古）艾草[AI3（爱）]", nullptr}, AnnouncedCase{u"[AI3]", nullptr},
                      AnnouncedCase{u"[ AI3（爱）]", u" AI3"}, AnnouncedCase{u"[（爱）]", nullptr},
                      AnnouncedCase{u"[A]I3（爱）]", nullptr}, AnnouncedCase{u"[AI3（爱）", nullptr},
                      AnnouncedCase{u"[AI3（爱） ]", nullptr}, AnnouncedCase{u"][a[b1（c）", u"b1"},
                      AnnouncedCase{u"）][ka1", u"ka1"}, AnnouncedCase{u"[𠀀1（𠀁）]", u"𠀀1"},
                      AnnouncedCase{u"[k'a%1（爱）]", u"k'a%1"}, AnnouncedCase{u"", nullptr},
                      AnnouncedCase{nullptr, nullptr}));

// 艾 announces AI3 twice (ids 4 and 6) and lacks it, so one row is added. 碍 announces Ai3 and aI3,
// which count as one reading, so one row is added. 爱 already has the ai3 it announces, and the row
// with no character adds nothing.
TEST(CompletePolyphones, AddsTheAnnouncedReadingOnce)
{
    const std::vector<EntryRow> entries = {entry(4, u"艾", u"NGAI6", u"艾草。又[AI3（爱）]"),
                                           entry(2, u"爱", u"ai3", u"[ai3（艾）]"),
                                           entry(6, u"艾", u"ngai6", u"又[AI3（爱）]"),
                                           entry(8, u"碍", u"ngai6", u"[Ai3（爱）]"),
                                           entry(9, u"碍", u"x", u"[aI3（爱）]"),
                                           entry(10, nullptr, u"x", u"[AI3（爱）]")};
    const PolyphoneOutcome outcome = completePolyphones(entries);
    ASSERT_EQ(outcome.added.size(), 2u);
    const AddedEntry& first = outcome.added[0];
    EXPECT_EQ(first.sourceId, 4);
    EXPECT_EQ(first.xin, QStringLiteral("艾"));
    EXPECT_EQ(first.pinyin, QStringLiteral("AI3"));
    EXPECT_EQ(first.yi, text(u"艾草。又[AI3（爱）]"));
    // li, kx and gy are copied from the source row, which the fixture fills with these texts.
    EXPECT_EQ(first.li, text(u"li"));
    EXPECT_EQ(first.kx, text(u"kx"));
    EXPECT_EQ(first.gy, text(u"gy"));
    EXPECT_EQ(first.yx, 0);
    EXPECT_EQ(outcome.added[1].pinyin, QStringLiteral("Ai3"));
    EXPECT_EQ(outcome.reportLines, (QStringList{QStringLiteral("碍→Ai3"), QStringLiteral("艾→AI3")}));
    // Every line, the last included, ends with CRLF.
    EXPECT_EQ(reportPaneText(outcome.reportLines), QStringLiteral("碍→Ai3\r\n艾→AI3\r\n"));
    // The report counts all 6 rows searched and 2 added.
    EXPECT_EQ(outcome.report(),
              QStringLiteral("完成，共搜索表[zidian1]的字形:6 ，其中新增多音字:2(具体报告请看主界面右边栏)"));
}

// The leading space makes " AI3" a different reading from AI3, so both rows are added. Once they
// are appended with ids 3 and 4, the second run finds every announced reading present.
TEST(CompletePolyphones, SecondRunAddsNothing)
{
    std::vector<EntryRow> entries = {entry(1, u"艾", u"NGAI6", u"艾草。又[AI3（爱）]"),
                                     entry(2, u"艾", u"x", u"[ AI3（爱）]")};
    const PolyphoneOutcome first = completePolyphones(entries);
    ASSERT_EQ(first.added.size(), 2u);
    EXPECT_EQ(first.added[1].pinyin, QStringLiteral(" AI3"));
    qint64 id = 3;
    for (const AddedEntry& added : first.added)
        entries.push_back({id++, added.xin, added.pinyin, added.yi, added.li, added.kx, added.gy});
    const PolyphoneOutcome second = completePolyphones(entries);
    EXPECT_TRUE(second.added.empty());
    EXPECT_TRUE(second.reportLines.isEmpty());
    EXPECT_EQ(second.report(),
              QStringLiteral("完成，共搜索表[zidian1]的字形:4 ，其中新增多音字:0(具体报告请看主界面右边栏)"));
}

TEST(CompletePolyphones, Titles)
{
    EXPECT_EQ(polyphoneStartTitle(), QStringLiteral("正在检查zidian1多音字缺失....."));
    // The progress title puts the count and ")" before the start title and the character after a
    // space.
    EXPECT_EQ(polyphoneProgressTitle(3, QStringLiteral("艾")), QStringLiteral("3)正在检查zidian1多音字缺失..... 艾"));
}

// count rows with consecutive ids from firstId, all with the same character and reading.
std::vector<EntryRow> groupOf(const char16_t* xin, const char16_t* pinyin, qint64 firstId, qint64 count)
{
    std::vector<EntryRow> rows;
    for (qint64 id = firstId; id < firstId + count; ++id)
        rows.push_back(entry(id, xin, pinyin));
    return rows;
}

// 艾 (ids 12, 5, 9) keeps 5; 爱 (8, 7) keeps 7; 碍 (3) stands alone. That gives 3 ids to delete out
// of 6 searched.
TEST(FindDuplicates, KeepsTheLowestIdOfEachGroup)
{
    const std::vector<EntryRow> entries = {entry(12, u"艾", u"AI3"), entry(8, u"爱", u"AI3"), entry(5, u"艾", u"AI3"),
                                           entry(7, u"爱", u"AI3"), entry(9, u"艾", u"AI3"), entry(3, u"碍", u"AI3")};
    const DuplicateOutcome outcome = findDuplicates(entries);
    EXPECT_EQ(outcome.duplicateIds, (std::vector<qint64>{9, 12, 8}));
    EXPECT_EQ(outcome.found(), 3);
    EXPECT_EQ(outcome.searched, 6);
    EXPECT_EQ(outcome.reportLines,
              (QStringList{QStringLiteral("爱→准备删除重复字 ID:8"), QStringLiteral("艾→准备删除重复字 ID:12"),
                           QStringLiteral("艾→准备删除重复字 ID:9")}));
    EXPECT_EQ(outcome.question(), QStringLiteral("您确定要删除这些重复的同形同音字吗？共搜索6个，找到3个。(具体报告请看主界面右边栏)"));
    EXPECT_EQ(outcome.finalTitle(), QStringLiteral("完成删除zidian1重复字检查或删除..."));
    EXPECT_EQ(duplicateQuestionTitle(), QStringLiteral("是否删除"));
    EXPECT_EQ(duplicateStartTitle(), QStringLiteral("正在检查zidian1重复字....."));
}

// A and a match despite case, while Ä and ä stay apart. NULL readings (5, 6) and NULL characters
// (7, 8) form no group, but two empty rows (9, 10) do, so 10 goes and its report line starts with
// the empty character. " ai3" and "ai3" differ.
TEST(FindDuplicates, CaseBlindKeysAndMissingValues)
{
    const std::vector<EntryRow> entries = {entry(1, u"A", u"ai3"), entry(2, u"a", u"AI3"), entry(3, u"Ä", u"ai3"),
                                           entry(4, u"ä", u"ai3"), entry(5, u"艾", nullptr), entry(6, u"艾", nullptr),
                                           entry(7, nullptr, u"x"), entry(8, nullptr, u"x"), entry(9, u"", u""),
                                           entry(10, u"", u""), entry(11, u"艾", u" ai3"), entry(12, u"艾", u"ai3")};
    const DuplicateOutcome outcome = findDuplicates(entries);
    EXPECT_EQ(outcome.duplicateIds, (std::vector<qint64>{2, 10}));
    EXPECT_EQ(outcome.reportLines,
              (QStringList{QStringLiteral("→准备删除重复字 ID:10"), QStringLiteral("A→准备删除重复字 ID:2")}));
}

TEST(FindDuplicates, NothingFound)
{
    const DuplicateOutcome outcome = findDuplicates({entry(1, u"艾", u"ai3"), entry(2, u"爱", u"ai3")});
    EXPECT_EQ(outcome.found(), 0);
    EXPECT_EQ(outcome.finalTitle(), QStringLiteral("zidian1检查没有发现重复字！"));
    // An empty table gives the same nothing-found title.
    EXPECT_EQ(findDuplicates({}).finalTitle(), QStringLiteral("zidian1检查没有发现重复字！"));
}

// True counts past what a 16-bit counter holds.
TEST(FindDuplicates, CountsBeyondSixteenBits)
{
    // One group of count rows keeps id 1 and marks the other count - 1; the first report line
    // names id count.
    for (const qint64 count : {32768, 32769}) {
        const DuplicateOutcome outcome = findDuplicates(groupOf(u"艾", u"ai3", 1, count));
        EXPECT_EQ(outcome.found(), count - 1);
        EXPECT_EQ(outcome.searched, count);
        EXPECT_EQ(outcome.question(), QStringLiteral("您确定要删除这些重复的同形同音字吗？共搜索%1个，找到%2个。(具体报告请看主界面右边栏)")
                                          .arg(count)
                                          .arg(count - 1));
        EXPECT_EQ(outcome.reportLines.front(), QStringLiteral("艾→准备删除重复字 ID:%1").arg(count));
    }
}

TEST(CompletePolyphones, CountsBeyondSixteenBits)
{
    // Each row is its own character, with reading x and an ai3 reference, so every row adds
    // exactly one entry.
    for (const qint64 count : {32767, 32768}) {
        std::vector<EntryRow> entries;
        for (qint64 id = 1; id <= count; ++id)
            entries.push_back({id, QString::number(id), text(u"x"), text(u"[ai3（爱）]"), {}, {}, {}});
        const PolyphoneOutcome outcome = completePolyphones(entries);
        EXPECT_EQ(qint64(outcome.added.size()), count);
        EXPECT_EQ(outcome.report(), QStringLiteral("完成，共搜索表[zidian1]的字形:%1 ，其中新增多音字:%1(具体报告请看主界面右边栏)")
                                        .arg(count));
    }
}

} // namespace
} // namespace tessaly
