/*
 * Pins the exact Chinese texts that the copy shows: the summary report in each direction, the
 * recordings and table questions, the start title and the per-table progress titles.
 */
#include "maintenance/SyncTexts.h"

#include <gtest/gtest.h>

using namespace tessaly::sync;

namespace {

TEST(SyncTexts, ReportNamesFailedRowsOnlyWhenThereAreAny)
{
    struct Case {
        Direction direction;
        qint64 tables, rows, failed;
        const char* text;
    };
    // The failure count is shown only when above zero; counts past 32767 appear in full.
    const Case cases[] = {
        {Direction::LocalToRemote, 0, 0, 0, "【本地同步到服务器】共同步数据表0个，同步数据0个"},
        {Direction::LocalToRemote, 2, 350, 0, "【本地同步到服务器】共同步数据表2个，同步数据350个"},
        {Direction::RemoteToLocal, 4, 32767, 0, "【服务器同步到本地】共同步数据表4个，同步数据32767个"},
        {Direction::RemoteToLocal, 4, 32768, 0, "【服务器同步到本地】共同步数据表4个，同步数据32768个"},
        {Direction::LocalToRemote, 3, 10, 1, "【本地同步到服务器】共同步数据表3个，同步数据10个，失败1个"},
        {Direction::RemoteToLocal, 1, 0, 70000, "【服务器同步到本地】共同步数据表1个，同步数据0个，失败70000个"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(report(c.direction, c.tables, c.rows, c.failed), QString::fromUtf8(c.text));
}

TEST(SyncTexts, QuestionsAndProgress)
{
    EXPECT_EQ(recordingsQuestionTitle(), QStringLiteral("是否同步录音"));
    EXPECT_EQ(recordingsQuestionText(),
              QStringLiteral("是否同步录音文件？文件较大，如无必要不必同步\r\n选【是】不同步\r\n选【否】进行同步"));
    EXPECT_EQ(confirmationTitle(), QStringLiteral("确认同步"));
    EXPECT_EQ(startTitle(), QStringLiteral("正在同步数据库，请稍等.."));

    struct Case {
        Table table;
        const char* confirmation;
        const char* progressAt101;
    };
    // zidian2's confirmation adds a line about its recording column, and config has no progress
    // title at all.
    const Case cases[] = {
        {Table::Zidian1, "确定要同步这个表吗？[zidian1]", "正在同步数据表【zidian1】..101"},
        {Table::Zidian2, "确定要同步这个表吗？[zidian2]，二进制录音du列无法同步", "正在同步数据表【zidian2】..101"},
        {Table::Zidian3, "确定要同步这个表吗？[zidian3]", "正在同步数据表【zidian3】..101"},
        {Table::Config, "确定要同步这个表吗？[config]", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(confirmationText(c.table), QString::fromUtf8(c.confirmation));
        EXPECT_EQ(progressTitle(c.table, 101), QString::fromUtf8(c.progressAt101));
    }
    // A count past the 16-bit range appears unchanged.
    EXPECT_EQ(progressTitle(Table::Zidian1, 40000), QStringLiteral("正在同步数据表【zidian1】..40000"));
}

} // namespace
