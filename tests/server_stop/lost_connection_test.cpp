// A handle whose server went away: while the server is down each read says
// so as opening would, and once it is back the same handle is served again.

#include "base/Text.h"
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
