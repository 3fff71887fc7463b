// A handle whose server went away: while the server is down each read says
// so as opening would, and once it is back the same handle is served again.
// A handle whose server session ended in the middle of its reads runs a read
// again only where that hands no row over twice.

#include "base/Text.h"
#include "storage/ScopedTransaction.h"
#include "support/DictionaryTest.h"
#include "support/ServerControl.h"

#include <QScopeGuard>

using namespace tessaly;

namespace {

TEST(LostConnection, ReadsSayTheServerIsDownThenTheSameHandleIsServedAgain)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    if (!test::serverControlKnown())
        GTEST_SKIP() << "the test server's pg_ctl is not known (run through scripts/with-postgres.sh)";
    const test::TestDictionary dictionary(DatabaseKind::Remote);
    Database database = dictionary.open();
    const Database shared = database.share();
    ASSERT_EQ(database.scalar(QStringLiteral("select 1")).toInt(), 1);
    ASSERT_FALSE(shared.lost());

    test::stopTestServer();
    auto restart = qScopeGuard([] { test::startTestServer(); });
    const RemoteAddress where = *RemoteAddress::parse(test::TestServer::address());
    const QString refused = QStringLiteral("connection to server at \"%1\", port %2 failed: Connection refused")
                                .arg(where.host)
                                .arg(where.port)
        + kLineBreak + QStringLiteral("Is the server running on that host and accepting TCP/IP connections?");
    // The read finds the connection lost and tries once more on a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            static_cast<void>(database.scalar(QStringLiteral("select 1")));
            ADD_FAILURE() << "read from a stopped server";
        } catch (const DatabaseError& error) {
            EXPECT_EQ(error.message(), refused) << attempt;
        }
        EXPECT_TRUE(shared.lost()) << attempt;
    }

    restart.dismiss();
    test::startTestServer();
    EXPECT_EQ(database.scalar(QStringLiteral("select 1")).toInt(), 1);
    EXPECT_FALSE(shared.lost());
}

} // namespace

namespace {

const QStringList kReadings{QStringLiteral("a1"), QStringLiteral("b2"), QStringLiteral("c3")};

// A server session ended under a handle (an administrator ending it, the
// server shutting down) in the middle of its reads. A read that failed before
// any of its rows reached the caller is run once more on a new connection;
// one that had handed rows over fails instead, since running it again would
// hand them over twice; so does a read inside a transaction, which the
// session took with it.
class SessionEndedMidRead : public ::testing::Test {
protected:
    void SetUp() override
    {
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        dictionary = std::make_unique<test::TestDictionary>(DatabaseKind::Remote);
        db = std::make_unique<Database>(dictionary->open());
        for (const QString& reading : kReadings)
            test::addReading(*db, reading, QVariant());
    }

    static int backendOf(Database& database)
    {
        return database.scalar(QStringLiteral("select pg_backend_pid()")).toInt();
    }

    // Ends the server session `backend` from another connection and waits until it is gone.
    void endSession(int backend)
    {
        Database admin = dictionary->open();
        ASSERT_TRUE(admin.scalar(QStringLiteral("select pg_terminate_backend(cast(? as integer), 60000)"), {backend})
                        .toBool());
    }

    std::unique_ptr<test::TestDictionary> dictionary;
    std::unique_ptr<Database> db;
};

// Each way of reading many rows: what it hands over goes to `handed`, and
// `atFirstRow` runs once the first row is there.
struct ReadKind {
    const char* name;
    void (*read)(Database& database, QStringList& handed, const std::function<void()>& atFirstRow);
};

void readRows(Database& database, QStringList& handed, const std::function<void()>& atFirstRow)
{
    database.forEachRow(QStringLiteral("select yin from zidian2 order by id"), {}, [&](const StatementRow& row) {
        handed << row.text(0);
        if (handed.size() == 1)
            atFirstRow();
    });
}

void readInBatch(Database& database, QStringList& handed, const std::function<void()>& atFirstRow)
{
    const auto visit = [&](const StatementRow& row) {
        handed << row.text(0);
        if (handed.size() == 1)
            atFirstRow();
    };
    database.readBatch({{QStringLiteral("select yin from zidian2 where id <= 2 order by id"), {}, visit},
                        {QStringLiteral("select yin from zidian2 where id > 2 order by id"), {}, visit}});
}

const ReadKind kReadKinds[] = {{"row by row", readRows}, {"batch", readInBatch}};

QStringList readAll(const ReadKind& kind, Database& database)
{
    QStringList handed;
    kind.read(database, handed, [] {});
    return handed;
}

TEST_F(SessionEndedMidRead, AReadBeforeAnyRowRunsAgainOnANewConnection)
{
    for (const ReadKind& kind : kReadKinds) {
        SCOPED_TRACE(kind.name);
        const int backend = backendOf(*db);
        endSession(backend);
        EXPECT_EQ(readAll(kind, *db).join(u',').toStdString(), "a1,b2,c3");
        EXPECT_NE(backendOf(*db), backend);
    }
    const int backend = backendOf(*db);
    endSession(backend);
    EXPECT_EQ(db->scalar(QStringLiteral("select yin from zidian2 order by id desc")).toString().toStdString(), "c3");
    EXPECT_NE(backendOf(*db), backend);
}

TEST_F(SessionEndedMidRead, RowsHandedOverAreNeverHandedOverAgain)
{
    for (const ReadKind& kind : kReadKinds) {
        SCOPED_TRACE(kind.name);
        const int backend = backendOf(*db);
        QStringList handed;
        bool lostWhenItFailed = false;
        try {
            // Once the first row is handed over, the session ends and the
            // caller's own write fails on the lost connection.
            kind.read(*db, handed, [&] {
                endSession(backend);
                db->execute(QStringLiteral("update zidian2 set intro = 'x' where yin = 'none'"));
            });
            ADD_FAILURE() << "the read went on past its lost connection";
        } catch (const DatabaseError&) {
            lostWhenItFailed = db->lost();
        }
        // Only then does running the read again come into question.
        EXPECT_TRUE(lostWhenItFailed);
        EXPECT_EQ(handed.join(u',').toStdString(), "a1");
        // The next read is served on a new connection.
        EXPECT_EQ(readAll(kind, *db).join(u',').toStdString(), "a1,b2,c3");
    }
}

TEST_F(SessionEndedMidRead, AReadInsideATransactionIsNotRunAgain)
{
    for (const ReadKind& kind : kReadKinds) {
        SCOPED_TRACE(kind.name);
        const int backend = backendOf(*db);
        QStringList handed;
        {
            ScopedTransaction transaction(*db);
            endSession(backend);
            EXPECT_THROW(kind.read(*db, handed, [] {}), DatabaseError);
            EXPECT_TRUE(db->lost());
        }
        EXPECT_EQ(handed.join(u',').toStdString(), "");
        EXPECT_EQ(readAll(kind, *db).join(u',').toStdString(), "a1,b2,c3");
    }
}

} // namespace
