// Lookups and writes across a restart of the test server: the program never
// stays stuck on the dead connection. The restart would cut every other test's
// connection, so these run alone.

#include "lookup/CharacterLookup.h"
#include "support/DictionaryTest.h"

#include <QProcess>
#include <QVariant>

using namespace tessaly;

namespace {

const QVariant kNone{QMetaType::fromType<QString>()};

// The server restarted between two lookups: the next lookup succeeds on a new
// connection, or fails once with the connection's message and the one after
// succeeds; the program never stays stuck on the dead connection.
class RestartedServer : public test::DictionaryTest {};

TEST_P(RestartedServer, ALookupAfterARestartIsServedAgain)
{
    const QByteArray restart = qgetenv("TESSALY_TEST_PG_RESTART");
    if (restart.isEmpty())
        GTEST_SKIP() << "the test server cannot be restarted from here";
    {
        Database database = session->openCurrentDatabase();
        test::addEntry(database, QStringLiteral("行"), QStringLiteral("hang2"), 1, kNone, kNone, kNone, kNone);
    }
    const auto lookUp = [&] {
        Database database = session->openCurrentDatabase();
        return lookUpCharacter(database, QStringLiteral("行")).entryCount;
    };
    ASSERT_EQ(lookUp(), 1);

    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLocal8Bit(restart)});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    int failures = 0;
    int found = 0;
    for (int attempt = 0; attempt < 2 && found == 0; ++attempt) {
        try {
            found = lookUp();
        } catch (const DatabaseError& error) {
            ++failures;
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
    EXPECT_EQ(found, 1);
    EXPECT_LE(failures, 1);

    // A write after the restart goes through on the reopened connection.
    Database database = session->openCurrentDatabase();
    test::addEntry(database, QStringLiteral("行"), QStringLiteral("xing2"), 2, kNone, kNone, kNone, kNone);
    EXPECT_EQ(lookUp(), 2);
}

TEST_P(RestartedServer, AWriteOnALostConnectionFailsOnceThenTheNextOneGoesThrough)
{
    const QByteArray restart = qgetenv("TESSALY_TEST_PG_RESTART");
    if (restart.isEmpty())
        GTEST_SKIP() << "the test server cannot be restarted from here";
    Database database = session->openCurrentDatabase();
    test::addEntry(database, QStringLiteral("行"), QStringLiteral("hang2"), 1, kNone, kNone, kNone, kNone);

    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QString::fromLocal8Bit(restart)});
    ASSERT_TRUE(process.waitForFinished(60000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();

    // Written at most once: a write is never sent again by itself.
    int failures = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            test::addEntry(database, QStringLiteral("新"), QStringLiteral("xin1"), 1, kNone, kNone, kNone, kNone);
            break;
        } catch (const DatabaseError& error) {
            ++failures;
            EXPECT_FALSE(error.message().isEmpty());
        }
    }
    EXPECT_LE(failures, 1);
    EXPECT_EQ(lookUpCharacter(database, QStringLiteral("新")).entryCount, 1);
}

INSTANTIATE_TEST_SUITE_P(RemoteOnly, RestartedServer, ::testing::Values(DatabaseKind::Remote), test::kindName);

} // namespace
