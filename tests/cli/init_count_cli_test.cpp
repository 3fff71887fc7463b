/*
 * Runs tessaly-cli as a separate process to check init and count, on a local file and on a
 * database on a server, and the exit codes and messages given for bad command lines. Each test
 * makes its own temporary data folder. The remote test first makes the server database again
 * through an admin connection, then names it in a tessaly.ini in that folder. Exit code 0 is
 * success, 1 a failure of the command itself and 2 a usage error, whose message the tests hold to
 * one line.
 */
#include "storage/Statements.h"
#include "support/CliRunner.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// count prints one line for each table, zidian1 then zidian2, with its row count; a new dictionary
// has zero in both.
const QString kEmptyCounts = QStringLiteral("zidian1表共有数据:0\nzidian2表共有数据:0\n");

TEST(InitAndCount, LocalFile)
{
    QTemporaryDir dir;
    // init with only --data-dir makes the local dictionary file zidian.mdb in that folder.
    const auto init = runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("init")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("zidian.mdb"))));

    const auto count = runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("count")});
    EXPECT_EQ(count.exitCode, 0) << count.err.toStdString();
    EXPECT_EQ(count.out, kEmptyCounts);

    {
        // The block closes this connection before the next CLI run opens the same file.
        Database db = Database::openLocal(QDir(dir.path()).filePath(QStringLiteral("zidian.mdb")));
        // A recording row goes into zidian2, as the next count shows: 1 there and 0 in zidian1.
        db.insert(sql::kInsertRecording, {QStringLiteral("ka5"), QByteArray("RIFF")});
    }
    EXPECT_EQ(runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("count")}).out,
              QStringLiteral("zidian1表共有数据:0\nzidian2表共有数据:1\n"));
    // A second init says in the program's words that there is a dictionary already.
    const auto again = runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("init")});
    // The refused second init exits 1, and the row counts after it are unchanged.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("已经有一部词典"))) << again.err.toStdString();
    // The message is the program's own Chinese text, with no English wording from the layer below.
    EXPECT_FALSE(again.err.contains(QStringLiteral("already exists"))) << again.err.toStdString();
    EXPECT_EQ(runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("count")}).out,
              QStringLiteral("zidian1表共有数据:0\nzidian2表共有数据:1\n"));
}

// init makes the folder it is pointed at, the parents too; one that cannot be
// made (a file stands in its way) is named.
TEST(InitAndCount, InitMakesAMissingFolder)
{
    QTemporaryDir dir;
    // The path has two missing levels under the temporary folder, both with non-ASCII names.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("新/词典"));
    const auto init = runCli({QStringLiteral("--data-dir"), folder, QStringLiteral("init")});
    EXPECT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_EQ(runCli({QStringLiteral("--data-dir"), folder, QStringLiteral("count")}).out, kEmptyCounts);

    // A plain file named file makes file/词典 impossible to create, so init exits 1 with a message
    // naming that exact path.
    test::writeFile(QDir(dir.path()).filePath(QStringLiteral("file")), "x");
    const QString blocked = QDir(dir.path()).filePath(QStringLiteral("file/词典"));
    const auto refused = runCli({QStringLiteral("--data-dir"), blocked, QStringLiteral("init")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, QStringLiteral("tessaly-cli: 无法创建文件夹 %1\n").arg(blocked));
}

TEST(InitAndCount, RemoteDatabaseNamedBySettings)
{
    // Skipped unless the tests run against the remote kind.
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    const QString name = QStringLiteral("tessaly_cli_init");
    {
        Database admin = Database::openRemote(test::TestServer::settings(QStringLiteral("postgres")),
                                              test::TestServer::address());
        // The database is dropped with force, which also ends sessions still open on it, then made
        // again from template0 in UTF8, so the CLI starts on an empty database.
        admin.execute(QStringLiteral("drop database if exists %1 with (force)").arg(name));
        admin.execute(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(name));
    }
    QTemporaryDir dir;
    {
        const RemoteSettings server = test::TestServer::settings(name);
        // The user, password and database go in the remote group of tessaly.ini in the data
        // folder, and the host and port come from --remote.
        QSettings ini(QDir(dir.path()).filePath(QStringLiteral("tessaly.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("remote/user"), server.user);
        ini.setValue(QStringLiteral("remote/password"), server.password);
        ini.setValue(QStringLiteral("remote/database"), server.database);
    }
    const QStringList remote{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--remote"),
                             test::TestServer::address()};
    const auto init = runCli(remote + QStringList{QStringLiteral("init")});
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    const auto count = runCli(remote + QStringList{QStringLiteral("count")});
    EXPECT_EQ(count.exitCode, 0) << count.err.toStdString();
    EXPECT_EQ(count.out, kEmptyCounts);
    // A second init finds the tables there and says so instead of mixing rows.
    const auto again = runCli(remote + QStringList{QStringLiteral("init")});
    EXPECT_EQ(again.exitCode, 1);
    // The message names the address and database, and says nothing was made or changed; the count
    // after it is still empty.
    EXPECT_EQ(again.err, QStringLiteral("tessaly-cli: %1/%2: 服务器上的这个数据库里已经有一部词典，没有再建，什么也没有改。\n")
                             .arg(test::TestServer::address(), name));
    EXPECT_EQ(runCli(remote + QStringList{QStringLiteral("count")}).out, kEmptyCounts);
}

TEST(CommandLine, ErrorsAndExitCodes)
{
    QTemporaryDir dir;
    struct Case {
        QStringList arguments;
        int exitCode;
    };
    // Usage errors (exit 2): no command, an unknown command, --local together with --remote, and
    // ports that are not a number or lie outside 1 to 65535. Exit 1: a data folder with no
    // zidian.mdb, and well-formed addresses whose connection fails, including 65535, the highest
    // port accepted.
    const Case cases[] = {
        {{}, 2},
        {{QStringLiteral("nonsense")}, 2},
        {{QStringLiteral("--local"), QStringLiteral("--remote"), QStringLiteral("count")}, 2},
        {{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("count")}, 1}, // no zidian.mdb
        {{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--remote"), QStringLiteral("127.0.0.1,1"),
          QStringLiteral("count")}, 1},
        // A bad port is refused, never replaced by the default one.
        {{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--remote"), QStringLiteral("127.0.0.1,notaport"),
          QStringLiteral("count")}, 2},
        {{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--remote=127.0.0.1,65536"), QStringLiteral("count")}, 2},
        {{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--remote"), QStringLiteral("127.0.0.1,0"),
          QStringLiteral("count")}, 2},
        {{QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--remote"), QStringLiteral("127.0.0.1,65535"),
          QStringLiteral("count")}, 1},
        {{QStringLiteral("--help")}, 0},
    };
    for (const Case& c : cases) {
        const auto result = runCli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(QLatin1Char(' ')).toStdString();
        // Each usage error is exactly one line on stderr.
        if (c.exitCode == 2) { // usage errors are one line
            EXPECT_EQ(result.err.count(QLatin1Char('\n')), 1) << result.err.toStdString();
        }
    }
    // The server's own words, each line as it is, no driver's words after them.
    const auto unreachable = runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--remote"),
                                     QStringLiteral("127.0.0.1,1"), QStringLiteral("count")});
    // The server's error is passed on from its first line, with only the program name in front: no
    // tabs and no QPSQL driver text.
    EXPECT_TRUE(unreachable.err.startsWith(QStringLiteral("tessaly-cli: connection to server at \"127.0.0.1\", port 1 failed")))
        << unreachable.err.toStdString();
    EXPECT_FALSE(unreachable.err.contains(QLatin1Char('\t'))) << unreachable.err.toStdString();
    EXPECT_FALSE(unreachable.err.contains(QStringLiteral("QPSQL"))) << unreachable.err.toStdString();
    const auto sync = runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--remote"),
                              QStringLiteral("127.0.0.1,1"), QStringLiteral("sync"), QStringLiteral("remote-to-local")});
    EXPECT_EQ(sync.exitCode, 1);
    // sync remote-to-local opens the local file first, so with no zidian.mdb it fails there and
    // names the file.
    EXPECT_TRUE(sync.err.startsWith(QStringLiteral("tessaly-cli: 无法打开本地数据库 %1：\n").arg(
        QDir(dir.path()).filePath(QStringLiteral("zidian.mdb")))))
        << sync.err.toStdString();
    // Once the file exists, the same sync gets as far as the remote connection and fails there,
    // naming the address and quoting the server.
    ASSERT_EQ(runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("init")}).exitCode, 0);
    const auto syncToFile = runCli({QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--remote"),
                                    QStringLiteral("127.0.0.1,1"), QStringLiteral("sync"), QStringLiteral("remote-to-local")});
    EXPECT_EQ(syncToFile.exitCode, 1);
    EXPECT_TRUE(syncToFile.err.startsWith(QStringLiteral(
        "tessaly-cli: 无法连接远程数据库 127.0.0.1,1：\nconnection to server at \"127.0.0.1\", port 1 failed")))
        << syncToFile.err.toStdString();

    const auto help = runCli({QStringLiteral("--help")});
    // --help exits 0 and its text mentions each of these command names.
    for (const char* command : {"init", "count", "lookup", "import-sound", "normalise", "read", "say"})
        EXPECT_TRUE(help.out.contains(QLatin1String(command))) << command;
}

} // namespace
