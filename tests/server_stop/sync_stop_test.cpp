// A copy whose server stops part way: the tables it could not read or write
// are failed tables, named with the cause, none of their rows is counted as
// copied, and a second run completes the copy.

#include "maintenance/SyncFixture.h"

#include "support/ServerControl.h"

#include <gtest/gtest.h>

using namespace tessaly;
using namespace tessaly::sync;

namespace {

// The server stops once the first table is written: every later table is a
// failed table, the report names them and why, and only zidian1 counts.
class ServerStoppedDuringCopyTest : public test::SyncTest {};

TEST_P(ServerStoppedDuringCopyTest, LaterTablesFailAndARerunCompletes)
{
    if (!test::serverControlKnown())
        GTEST_SKIP() << "the test server's pg_ctl is not known (run through scripts/with-postgres.sh)";
    {
        Database db = source();
        test::fillPages(db);
    }
    bool stopped = false;
    const SyncOutcome outcome = copyWithReport(false, {Table::Zidian1, Table::Zidian2, Table::Zidian3, Table::Config},
                                               [&](const CopyProgress& progress) {
        if (progress.table == Table::Zidian1 && progress.tableRowsDone == test::kPageFillingEntries && !stopped) {
            stopped = true;
            test::stopTestServer();
        }
    });
    test::startTestServer();
    ASSERT_TRUE(stopped);
    const CopyResult& result = outcome.result;

    if (localToRemote()) {
        // The target went away before the commit: zidian1 is lost too, and
        // every row of the later tables (one each) fails.
        EXPECT_EQ(test::tablesOf(result.failedTables),
                  (QList<Table>{Table::Zidian1, Table::Zidian2, Table::Zidian3, Table::Config}));
        EXPECT_EQ(result.rows.done(), 0);
        EXPECT_EQ(result.rows.failed(), test::kPageFillingEntries + 3);
    } else {
        EXPECT_EQ(test::tablesOf(result.failedTables), (QList<Table>{Table::Zidian2, Table::Zidian3, Table::Config}));
        EXPECT_EQ(result.rows.done(), test::kPageFillingEntries);
        EXPECT_EQ(result.rows.failed(), 0);
    }
    EXPECT_FALSE(result.complete());
    const QStringList lines = outcome.report.split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 3) << outcome.report.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("共同步数据表%1个").arg(localToRemote() ? 0 : 1)))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("未能同步的数据表：")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("zidian2、zidian3、config"))) << lines[1].toStdString();
    EXPECT_TRUE(outcome.report.contains(QStringLiteral("原因"))) << outcome.report.toStdString();

    const CopyResult again = copy(false);
    EXPECT_TRUE(again.complete());
    Database db = target();
    EXPECT_EQ(test::entries(db).size(), std::size_t(test::kPageFillingEntries));
    EXPECT_EQ(test::readings(db).size(), 1u);
    EXPECT_EQ(test::phraseRules(db).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sync, ServerStoppedDuringCopyTest, TESSALY_BOTH_DIRECTIONS, test::directionName);

} // namespace
