// A copy whose source or target cannot be read to the end: the tables it
// could not read are failed tables, named with the cause, none of their rows
// is counted as copied, and a second run completes the copy.

#include "SyncFixture.h"

#include "storage/ScopedTransaction.h"
#include "support/ServerControl.h"

#include <gtest/gtest.h>

using namespace tessaly;
using namespace tessaly::sync;
using test::put;

namespace {

Text t(const QString& text) { return text; }

constexpr int kEntries = 1200;

// Enough entries for zidian1 to span many pages, and a row in each other table.
void fill(Database& db)
{
    ScopedTransaction transaction(db);
    for (int i = 0; i < kEntries; ++i)
        put(db, Zidian1Row{0, t(QStringLiteral("字")), t(QStringLiteral("zi%1").arg(i)), t(QString(200, QLatin1Char('x'))),
                           {}, {}, {}, SmallInt(0)});
    put(db, Zidian2Row{0, t(QStringLiteral("字")), t(QStringLiteral("zi1")), {}, {}});
    put(db, Zidian3Row{0, t(QStringLiteral("字")), t(QStringLiteral("字词")), t(QStringLiteral("zi1"))});
    transaction.commit();
}

QList<Table> tablesOf(const QList<FailedTable>& failed)
{
    QList<Table> tables;
    for (const FailedTable& table : failed) {
        EXPECT_FALSE(table.reason.isEmpty());
        tables << table.table;
    }
    return tables;
}

// The server stops once the first table is written: every later table is a
// failed table, the report names them and why, and only zidian1 counts.
class ServerStoppedDuringCopyTest : public test::SyncTest {};

TEST_P(ServerStoppedDuringCopyTest, LaterTablesFailAndARerunCompletes)
{
    if (!test::serverControlKnown())
        GTEST_SKIP() << "the test server's pg_ctl is not known (run through scripts/with-postgres.sh)";
    {
        Database db = source();
        fill(db);
    }
    bool stopped = false;
    const SyncOutcome outcome = copyWithReport(false, {Table::Zidian1, Table::Zidian2, Table::Zidian3, Table::Config},
                                               [&](const CopyProgress& progress) {
        if (progress.table == Table::Zidian1 && progress.tableRowsDone == kEntries && !stopped) {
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
        EXPECT_EQ(tablesOf(result.failedTables),
                  (QList<Table>{Table::Zidian1, Table::Zidian2, Table::Zidian3, Table::Config}));
        EXPECT_EQ(result.rows.done(), 0);
        EXPECT_EQ(result.rows.failed(), kEntries + 3);
    } else {
        EXPECT_EQ(tablesOf(result.failedTables), (QList<Table>{Table::Zidian2, Table::Zidian3, Table::Config}));
        EXPECT_EQ(result.rows.done(), kEntries);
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
    EXPECT_EQ(test::entries(db).size(), std::size_t(kEntries));
    EXPECT_EQ(test::readings(db).size(), 1u);
    EXPECT_EQ(test::phraseRules(db).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Sync, ServerStoppedDuringCopyTest, TESSALY_BOTH_DIRECTIONS, test::directionName);

class DamagedLocalFileTest : public test::SyncTest {};

TEST_P(DamagedLocalFileTest, UnreadableTableIsAFailedTableAndNothingOfItCounts)
{
    {
        Database db = source();
        fill(db);
    }
    if (!localToRemote()) {
        Database db = local->open();
        fill(db);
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
    EXPECT_EQ(tablesOf(result.failedTables), QList<Table>{Table::Zidian1});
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
