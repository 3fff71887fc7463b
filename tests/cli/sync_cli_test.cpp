/*
 * Drives the sync command end to end, against a local dictionary folder and a server dictionary.
 * SetUp writes the server's user, password and database into tessaly.ini in the local folder, and
 * also writes two password files there. sync() always passes the data folder, the server address,
 * a password file and the word "sync" before each test's own arguments. Each test checks the exit
 * code and the printed report, then opens the server database itself to see which rows actually
 * arrived. The exit codes seen are 0 for success, 1 for a refusal or an incomplete copy and 2 for
 * bad arguments.
 */
#include "maintenance/SyncTexts.h"
#include "support/TestStatements.h"
#include "support/CliRunner.h"
#include "support/Fixtures.h"
#include "support/TableRows.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// A local file and a server database, the tool pointed at both.
class SyncCliTest : public ::testing::Test {
protected:
    // The tool reads its server login from tessaly.ini in the --data-dir folder. The password file
    // is passed separately, and only a local-to-remote run is refused for a wrong one.
    void SetUp() override
    {
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        local = std::make_unique<test::TestDictionary>(DatabaseKind::Local);
        remote = std::make_unique<test::TestDictionary>(DatabaseKind::Remote);
        const QDir folder(local->folder());
        const RemoteSettings settings = remote->settings().remote;
        QSettings ini(folder.filePath(QStringLiteral("tessaly.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("remote/user"), settings.user);
        ini.setValue(QStringLiteral("remote/password"), settings.password);
        ini.setValue(QStringLiteral("remote/database"), settings.database);
        test::writeFile(folder.filePath(QStringLiteral("password.txt")), "5169470\n");
        test::writeFile(folder.filePath(QStringLiteral("wrong.txt")), "1234\n");
    }

    // Global options must come before "sync"; the test's arguments (direction, --tables,
    // --recordings) follow it.
    test::CliResult sync(const QStringList& arguments, const QString& passwordFile = QStringLiteral("password.txt"))
    {
        return runCli(QStringList{QStringLiteral("--data-dir"), local->folder(), QStringLiteral("--remote"),
                                  test::TestServer::address(), QStringLiteral("--password-file"),
                                  QDir(local->folder()).filePath(passwordFile), QStringLiteral("sync")}
                      + arguments);
    }

    // Collects the du column of every reading row, in query order. A NULL du becomes an empty
    // QByteArray through toByteArray.
    static QList<QByteArray> recordings(Database& database)
    {
        QList<QByteArray> result;
        for (const test::Row& row : test::rows(database, sql::kAllReadings))
            result << row.value(QStringLiteral("du")).toByteArray();
        return result;
    }

    std::unique_ptr<test::TestDictionary> local;
    std::unique_ptr<test::TestDictionary> remote;
};

TEST_F(SyncCliTest, ListedTablesOnlyAndRecordingsOnlyWhenAsked)
{
    {
        Database db = local->open();
        test::addReading(db, QStringLiteral("ka5"), QByteArray("clip"), QStringLiteral("家"));
        test::addEntry(db, QStringLiteral("家"), QStringLiteral("ka5"), 1);
    }
    // Only zidian2 is listed and --recordings is not given. The reading row is copied, but neither
    // its recording nor the entry in zidian1 is.
    test::CliResult result = sync({QStringLiteral("local-to-remote"), QStringLiteral("--tables"), QStringLiteral("zidian2")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("【本地同步到服务器】共同步数据表1个，同步数据1个\n"));
    // Not on a terminal: the report alone, no progress line.
    EXPECT_EQ(result.err, QString());
    {
        Database db = remote->open();
        // The copied reading arrives without its recording bytes.
        EXPECT_EQ(recordings(db), QList<QByteArray>{QByteArray()});
        EXPECT_EQ(db.scalar(sql::kCountEntries).toInt(), 0);
    }
    // Second run lists both tables and asks for recordings. It counts two rows, the entry and the
    // reading again, and this time the reading carries "clip".
    result = sync({QStringLiteral("local-to-remote"), QStringLiteral("--tables"), QStringLiteral("zidian1,zidian2"),
                   QStringLiteral("--recordings")});
    EXPECT_EQ(result.out, QStringLiteral("【本地同步到服务器】共同步数据表2个，同步数据2个\n"));
    Database db = remote->open();
    EXPECT_EQ(recordings(db), QList<QByteArray>{QByteArray("clip")});
    EXPECT_EQ(db.scalar(sql::kCountEntries).toInt(), 1);
}

TEST_F(SyncCliTest, RemoteToLocalNeedsNoPasswordAndCopiesAllFourTables)
{
    {
        Database db = remote->open();
        test::addEntry(db, QStringLiteral("家"), QStringLiteral("ka5"), 1);
        test::addPhraseRule(db, QStringLiteral("家"), QStringLiteral("家人"), QStringLiteral("ka1"));
    }
    // missing.txt is never written, so this run has no readable password file, yet remote-to-local
    // still exits 0.
    const test::CliResult result = sync({QStringLiteral("remote-to-local")}, QStringLiteral("missing.txt"));
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // One entry, one phrase rule, the config row.
    EXPECT_EQ(result.out, QStringLiteral("【服务器同步到本地】共同步数据表4个，同步数据3个\n"));
}

TEST_F(SyncCliTest, RefusalsWriteNothing)
{
    {
        Database db = local->open();
        test::addEntry(db, QStringLiteral("家"), QStringLiteral("ka5"), 1);
    }
    // Each case pairs the arguments and password file with the expected exit code and a message
    // fragment.
    struct Case {
        QStringList arguments;
        QString passwordFile;
        int exitCode;
        QString error;
    };
    const QList<Case> cases{
        {{QStringLiteral("local-to-remote")}, QStringLiteral("wrong.txt"), 1, QStringLiteral("密码错误！")},
        {{QStringLiteral("sideways")}, QStringLiteral("password.txt"), 2, QStringLiteral("local-to-remote or remote-to-local")},
        {{QStringLiteral("local-to-remote"), QStringLiteral("--tables"), QStringLiteral("zidian1,zidian4")},
         QStringLiteral("password.txt"), 2, QStringLiteral("no table 'zidian4'")},
    };
    for (const Case& c : cases) {
        const test::CliResult result = sync(c.arguments, c.passwordFile);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        // The message may go to either stream, so both are searched.
        EXPECT_TRUE(result.err.contains(c.error) || result.out.contains(c.error)) << result.err.toStdString();
    }
    // A local file that is not a database: named, and nothing reaches the server.
    test::writeFile(QDir(local->folder()).filePath(QStringLiteral("zidian.mdb")), QByteArray(4096, 'x'));
    const test::CliResult result = sync({QStringLiteral("local-to-remote")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("无法打开本地数据库"))) << result.err.toStdString();
    // The entry added at the start of the test was never copied, because the corrupt local file
    // stopped the run first.
    Database db = remote->open();
    EXPECT_EQ(db.scalar(sql::kCountEntries).toInt(), 0);
}

// Every table read, but the server refuses one row (text holding U+0000): the
// copy is not complete, so a scheduled run must see it fail.
TEST_F(SyncCliTest, ARowThatFailedFailsTheCopyThoughEveryTableWasRead)
{
    {
        Database db = local->open();
        test::addPhraseRule(db, QStringLiteral("字"), QStringLiteral("词"), QStringLiteral("ci4"));
        // This rule's phrase ends in a U+0000 character, which the server refuses.
        test::addPhraseRule(db, QStringLiteral("字"), QStringLiteral("坏") + QChar(0), QStringLiteral("waai6"));
    }
    const test::CliResult result = sync({QStringLiteral("local-to-remote"), QStringLiteral("--tables"),
                                         QStringLiteral("zidian3")});
    // The run exits 1 even though the table was read in full.
    EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
    const QStringList lines = result.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 2) << result.out.toStdString();
    // The report counts one table and one row synced, plus one failed row.
    EXPECT_EQ(lines[0], QStringLiteral("【本地同步到服务器】共同步数据表1个，同步数据1个，失败1个"));
    // The line naming unsynced tables is absent: that line is for tables that could not be read,
    // and zidian3 was read.
    EXPECT_FALSE(result.out.contains(QStringLiteral("未能同步的数据表"))) << result.out.toStdString();
    Database db = remote->open();
    const auto written = test::rows(db, sql::kTestReadPhraseRules);
    // Only the clean rule reached the server.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written.front().value(QStringLiteral("ci")).toString(), QStringLiteral("词"));
}

// A local file whose first table cannot be read: the copy names the table and
// the cause, counts only the rows it wrote, and exits 1.
TEST_F(SyncCliTest, AnUnreadableTableFailsTheCopy)
{
    {
        // 1200 entries, each with a 200-character text, make zidian1 large. The single reading
        // with a NULL recording goes into zidian2.
        Database db = local->open();
        for (int i = 0; i < 1200; ++i)
            test::addEntry(db, QStringLiteral("字"), QStringLiteral("zi%1").arg(i), 0, QString(200, QLatin1Char('x')));
        test::addReading(db, QStringLiteral("zi1"), QVariant(), QStringLiteral("字"));
    }
    // Writes noise into zidian.mdb after the rows are in place, so the file already holds both
    // tables when the sync opens it.
    test::overwriteWithNoise(QDir(local->folder()).filePath(QStringLiteral("zidian.mdb")), 4096, 4096);
    const test::CliResult result = sync({QStringLiteral("local-to-remote"), QStringLiteral("--tables"),
                                         QStringLiteral("zidian1,zidian2")});
    EXPECT_EQ(result.exitCode, 1) << result.err.toStdString();
    const QStringList lines = result.out.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3) << result.out.toStdString();
    // One table and one row counted: the zidian2 reading was copied even though zidian1 failed.
    EXPECT_EQ(lines[0], QStringLiteral("【本地同步到服务器】共同步数据表1个，同步数据1个"));
    EXPECT_EQ(lines[1], QStringLiteral("未能同步的数据表：zidian1"));
    // The cause line must carry text after its three-character "原因：" prefix.
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("原因：")) && lines[2].size() > 3) << lines[2].toStdString();
    Database db = remote->open();
    // None of zidian1's entries reached the server, and the zidian2 reading did.
    EXPECT_EQ(db.scalar(sql::kCountEntries).toInt(), 0);
    EXPECT_EQ(db.scalar(sql::kCountReadings).toInt(), 1);
}

} // namespace
