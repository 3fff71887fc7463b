// Start-up on a server whose login is refused for a reason the user must
// act on says that reason, not that the server could not be reached.

#include "connection/StartUp.h"
#include "session/Session.h"
#include "support/ScriptedUser.h"
#include "support/ServerLogins.h"
#include "support/TestDatabase.h"

#include <QTemporaryDir>

using namespace tessaly;
using namespace tessaly::test;

namespace {

TEST(SecureStartUp, RefusedCertificateOrModeIsNamedAndTheLocalFileTakesOver)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    QTemporaryDir scratch;
    // Under verify-full, the authority from makeForeignAuthority, used as the root certificate,
    // must produce a failed-verification message. verify-all is not a mode the settings accept, so
    // it is reported as invalid.
    const QString foreign = makeForeignAuthority(scratch.path());
    struct Case {
        const char* mode;
        QString authority;
        QString message;
    };
    const Case cases[] = {
        {"verify-full", foreign, QStringLiteral("【Tessaly】服务器证书未通过验证: ")},
        {"verify-all", QString(), QStringLiteral("【Tessaly】tessaly.ini 中 [remote] sslmode=verify-all 无效")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case gets its own local dictionary, which is what start-up switches to.
        TestDictionary local(DatabaseKind::Local);
        Settings settings;
        settings.remote = TestServer::settings(QStringLiteral("postgres"));
        settings.remote.sslMode = QString::fromUtf8(c.mode);
        settings.remote.sslRootCert = c.authority;
        Session session(DataFolder(local.folder()), settings);
        ScriptedUser user;

        const StartUpOutcome outcome = startUp(session, user);

        EXPECT_TRUE(outcome.showWindow);
        EXPECT_EQ(session.current(), DatabaseKind::Local);
        // Exactly two messages: the reason first, then the switch to the local file. The window
        // still opens on the local dictionary.
        ASSERT_EQ(user.messages.size(), 2) << user.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(user.messages[0].startsWith(c.message)) << user.messages[0].toStdString();
        EXPECT_EQ(user.messages[1], QStringLiteral("【Tessaly】已切换到本地数据库"));
    }
}

} // namespace
