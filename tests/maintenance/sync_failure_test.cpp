// A copy whose local file cannot be read whole: the tables it could not read
// are failed tables, named with the cause, and none of their rows is counted
// as copied.

#include "SyncFixture.h"

#include <gtest/gtest.h>

using namespace tessaly;
using namespace tessaly::sync;

namespace {

class DamagedLocalFileTest : public test::SyncTest {};

TEST_P(DamagedLocalFileTest, UnreadableTableIsAFailedTableAndNothingOfItCounts)
{
    {
        Database db = source();
        test::fillPages(db);
    }
    if (!localToRemote()) {
        Database db = local->open();
        test::fillPages(db);
    }
    session.reset(); // no held connection keeps pages of the file in memory
    // 4 KB of noise over the file's second page, which holds the first
    // table's rows: the file opens, but that table cannot be read whole.
    test::overwriteWithNoise(DataFolder(local->folder()).localDatabasePath(), 4096, 4096);
    session = std::make_unique<Session>(DataFolder(local->folder()), remote->settings());

    const SyncOutcome outcome = copyWithReport(false, {Table::Zidian1, Table::Zidian2, Table::Zidian3});
    const CopyResult& result = outcome.result;
    ASSERT_FALSE(result.failedTables.isEmpty()) << outcome.report.toStdString();
    EXPECT_EQ(result.failedTables[0].table, Table::Zidian1);
    EXPECT_EQ(test::tablesOf(result.failedTables), QList<Table>{Table::Zidian1});
    // The other tables copy; nothing of zidian1 counts as copied.
    EXPECT_EQ(result.tables, 2);
    EXPECT_EQ(result.rows.done(), 2);
    EXPECT_TRUE(outcome.report.contains(QStringLiteral("\r\n未能同步的数据表：zidian1\r\n原因")))
        << outcome.report.toStdString();
    if (localToRemote()) {
        Database db = remote->open();
        EXPECT_TRUE(test::entries(db).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Sync, DamagedLocalFileTest, TESSALY_BOTH_DIRECTIONS, test::directionName);

} // namespace
