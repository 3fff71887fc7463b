// Connections opened with each database's own library: what a failed open
// says, the login settings reaching the server, the local file's busy wait,
// and the connection closing with its last handle.

#include "base/Text.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <functional>
#include <optional>
#include <thread>

using namespace tessaly;

namespace {

QString openFailure(const std::function<void()>& open)
{
    try {
        open();
    } catch (const DatabaseError& error) {
        return error.message();
    }
    return QStringLiteral("<opened>");
}

TEST(ServerConnection, FailureIsTheServersOwnLinesTrimmedAndJoined)
{
    RemoteSettings settings;
    // A closed port on this machine: refused at once.
    EXPECT_EQ(openFailure([&] { Database::openRemote(settings, QStringLiteral("127.0.0.1,1")); }),
              QStringLiteral("connection to server at \"127.0.0.1\", port 1 failed: Connection refused") + kLineBreak
                  + QStringLiteral("Is the server running on that host and accepting TCP/IP connections?"));
}

TEST(ServerConnection, LoginSettingsReachTheServer)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    const RemoteSettings server = test::TestServer::settings(QStringLiteral("postgres"));
    const QString prefix = QStringLiteral("connection to server at \"%1\", port %2 failed: ")
                               .arg(RemoteAddress::parse(test::TestServer::address())->host)
                               .arg(RemoteAddress::parse(test::TestServer::address())->port);
    struct Case {
        const char* database;
        const char* user;
        const char* password;
        QString failure; // empty: it opens
    };
    // Logins other than the owner's give a password, which the server checks
    // before it says whether the role exists.
    const Case cases[] = {
        {"postgres", nullptr, nullptr, {}},
        {"tessaly_no_such_database", nullptr, nullptr,
         prefix + QStringLiteral("FATAL:  database \"tessaly_no_such_database\" does not exist")},
        {"postgres", "tessaly_no_such_role", "x",
         QStringLiteral("服务器拒绝了登录密码: ") + prefix
             + QStringLiteral("FATAL:  password authentication failed for user \"tessaly_no_such_role\"")},
    };
    for (const Case& c : cases) {
        RemoteSettings settings = server;
        settings.database = QString::fromUtf8(c.database);
        if (c.user)
            settings.user = QString::fromUtf8(c.user);
        if (c.password) {
            settings.password = QString::fromUtf8(c.password);
            // Under "prefer" libpq tries again without TLS and says it twice.
            settings.sslMode = QStringLiteral("require");
        }
        const QString failure = openFailure([&] {
            Database database = Database::openRemote(settings, test::TestServer::address());
            EXPECT_EQ(database.scalar(QStringLiteral("select current_database()")).toString(), settings.database);
            EXPECT_EQ(database.scalar(QStringLiteral("select current_user")).toString(), settings.user);
        });
        EXPECT_EQ(failure, c.failure.isEmpty() ? QStringLiteral("<opened>") : c.failure) << c.database << ": " << failure.toStdString();
    }
}

// Texts travel as UTF-8 whatever the environment asks of libpq.
TEST(ServerConnection, TextsTravelAsUtf8WhateverTheEnvironmentSays)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    const QByteArray before = qgetenv("PGCLIENTENCODING");
    qputenv("PGCLIENTENCODING", "LATIN1");
    const auto restore = qScopeGuard([&] {
        if (before.isNull())
            qunsetenv("PGCLIENTENCODING");
        else
            qputenv("PGCLIENTENCODING", before);
    });
    Database database = Database::openRemote(test::TestServer::settings(QStringLiteral("postgres")),
                                             test::TestServer::address());
    EXPECT_EQ(database.scalar(QStringLiteral("select current_setting('client_encoding')")).toString(),
              QStringLiteral("UTF8"));
    const QString text = QStringLiteral("行𠀀é");
    EXPECT_EQ(database.scalar(QStringLiteral("select cast(? as text)"), {text}).toString(), text);
    EXPECT_EQ(database.scalar(QStringLiteral("select length(cast(? as text))"), {text}).toInt(), 3);
}

// A server that takes the connection and never answers: the open gives up
// after the settings' timeout. libpq waits at least 2 s; a setting of 0 or
// less, which libpq would take as no limit, still gives up.
TEST(ServerConnection, SilentServerIsGivenUpAfterTheTimeout)
{
    QTcpServer silent;
    // Nothing accepts: the system completes the connection and nothing more comes.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const QString address = QStringLiteral("127.0.0.1,%1").arg(silent.serverPort());
    struct Case {
        int seconds;
        qint64 atLeastMs;
        qint64 atMostMs;
    };
    const Case cases[] = {{-1, 1500, 4500}, {0, 1500, 4500}, {1, 1500, 4500}, {3, 2500, 5500}};
    for (const Case& c : cases) {
        RemoteSettings settings;
        settings.connectTimeoutSeconds = c.seconds;
        QElapsedTimer timer;
        timer.start();
        EXPECT_EQ(openFailure([&] { Database::openRemote(settings, address); }),
                  QStringLiteral("connection to server at \"127.0.0.1\", port %1 failed: timeout expired")
                      .arg(silent.serverPort()))
            << c.seconds;
        EXPECT_GE(timer.elapsed(), c.atLeastMs) << c.seconds;
        EXPECT_LT(timer.elapsed(), c.atMostMs) << c.seconds;
    }
}

TEST(ServerConnection, ClosesWithItsLastHandle)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    // A database of its own, so other tests' connections do not count.
    const test::TestDictionary dictionary(DatabaseKind::Remote);
    Database watcher = dictionary.open();
    const QString countOthers = QStringLiteral(
        "select count(*) from pg_stat_activity where datname=current_database() and pid<>pg_backend_pid()");
    const auto othersSettleAt = [&](qint64 expected) {
        for (int tries = 0; tries < 100; ++tries) {
            if (watcher.scalar(countOthers).toLongLong() == expected)
                return true;
            QThread::msleep(50);
        }
        return false;
    };
    const qint64 before = watcher.scalar(countOthers).toLongLong();
    {
        Database first = dictionary.open();
        {
            Database shared = first.share();
            static_cast<void>(shared.scalar(QStringLiteral("select 1")));
        }
        // The shared handle went; the connection stays with the first.
        EXPECT_EQ(first.scalar(QStringLiteral("select 1")).toInt(), 1);
        EXPECT_TRUE(othersSettleAt(before + 1));
    }
    EXPECT_TRUE(othersSettleAt(before));
}

TEST(LocalConnection, OpeningRefusesWhatIsNoDatabaseAndNamesTheFile)
{
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath(QStringLiteral("zidian.mdb"));
    EXPECT_EQ(openFailure([&] { Database::openLocal(path); }), QStringLiteral("找不到本地数据库文件 %1").arg(path));
    // A folder is no file either.
    EXPECT_EQ(openFailure([&] { Database::openLocal(dir.path()); }),
              QStringLiteral("找不到本地数据库文件 %1").arg(dir.path()));
    EXPECT_EQ(openFailure([&] { Database::createLocal(QDir(dir.path()).filePath(QStringLiteral("none/zidian.mdb"))); }),
              QStringLiteral("unable to open database file"));

    struct Case {
        const char* name;
        QByteArray bytes;
        const char* failure; // nullptr: it opens
    };
    const QByteArray header("SQLite format 3", 16);
    const Case cases[] = {
        {"empty", QByteArray(), nullptr}, // SQLite takes an empty file as an empty database
        {"text", QByteArray("this is a text file, not a dictionary\n").repeated(100), "file is not a database"},
        {"header only", header, "file is not a database"},
        {"one page of noise", QByteArray(4096, '\x5a'), "file is not a database"},
    };
    for (const Case& c : cases) {
        const QString file = QDir(dir.path()).filePath(QString::fromUtf8(c.name));
        test::writeFile(file, c.bytes);
        EXPECT_EQ(openFailure([&] { Database::openLocal(file); }),
                  c.failure ? QString::fromUtf8(c.failure) : QStringLiteral("<opened>"))
            << c.name;
    }
}

// Another connection's write holds the file's write lock.
class LocalBusyWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = QDir(dir.path()).filePath(QStringLiteral("zidian.mdb"));
        Database database = Database::createLocal(path);
        database.executeScript(QStringLiteral("create table t (n integer);\n"));
        holder.emplace(Database::openLocal(path));
        holder->beginTransaction(true);
    }
    // How long a write on a second connection took, and what it said.
    std::pair<qint64, QString> timedWrite()
    {
        Database writer = Database::openLocal(path);
        QElapsedTimer timer;
        timer.start();
        const QString failure = openFailure([&] { writer.execute(QStringLiteral("insert into t values (1)")); });
        return {timer.elapsed(), failure};
    }

    QTemporaryDir dir;
    QString path;
    std::optional<Database> holder;
};

TEST_F(LocalBusyWait, AWriteWaitsForTheOtherToEnd)
{
    std::thread release([&] {
        QThread::msleep(1000);
        holder->commitTransaction();
    });
    const auto [elapsed, failure] = timedWrite();
    release.join();
    EXPECT_EQ(failure, QStringLiteral("<opened>"));
    EXPECT_GE(elapsed, 900);
}

TEST_F(LocalBusyWait, AWriteGivesUpAfterFiveSeconds)
{
    const auto [elapsed, failure] = timedWrite();
    EXPECT_EQ(failure, QStringLiteral("database is locked"));
    EXPECT_GE(elapsed, 4900);
    EXPECT_LT(elapsed, 8000);
}

TEST_F(LocalBusyWait, TheLockGoesWithTheLastHandle)
{
    // Left open, the transaction ends with the connection.
    holder.reset();
    const auto [elapsed, failure] = timedWrite();
    EXPECT_EQ(failure, QStringLiteral("<opened>"));
    EXPECT_LT(elapsed, 1000);
}

} // namespace
