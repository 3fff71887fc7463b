// Encrypted connections as tessaly.ini's sslmode and sslrootcert ask: which
// modes encrypt (the server's own pg_stat_ssl says), a certificate from
// another authority refused with a message that says so, a mode libpq does
// not know refused before connecting, and the password errors told apart.

#include "storage/Database.h"
#include "support/ServerLogins.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace tessaly;
using namespace tessaly::test;

namespace {

const QString kCertificateRefused = QStringLiteral("服务器证书未通过验证: ");

QString testAuthority() { return qEnvironmentVariable("TESSALY_TEST_PG_CA"); }

RemoteSettings withTls(const QString& mode, const QString& authority)
{
    RemoteSettings settings = TestServer::settings(QStringLiteral("postgres"));
    settings.sslMode = mode;
    settings.sslRootCert = authority;
    return settings;
}

bool encrypted(Database& database)
{
    return database.scalar(QStringLiteral("select ssl from pg_stat_ssl where pid = pg_backend_pid()")).toBool();
}

TEST(SecureConnection, EachModeEncryptsOrNotAsLibpqSays)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    ASSERT_FALSE(testAuthority().isEmpty()) << "TESSALY_TEST_PG_CA is not set";
    struct Case {
        const char* mode;
        bool encrypted;
    };
    // The server takes both; "allow" tries without TLS first, "prefer" with it.
    const Case cases[] = {{"disable", false},  {"allow", false},    {"prefer", true},
                          {"require", true},   {"verify-ca", true}, {"verify-full", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Database database = Database::openRemote(withTls(QString::fromUtf8(c.mode), testAuthority()), TestServer::address());
        EXPECT_EQ(encrypted(database), c.encrypted);
    }
}

TEST(SecureConnection, VerifyFullChecksTheNameTheServerIsReachedBy)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    // The certificate names both localhost and 127.0.0.1.
    const QString port = QString::number(TestServer::settings(QString()).defaultPort);
    for (const QString& host : {QStringLiteral("127.0.0.1"), QStringLiteral("localhost")}) {
        SCOPED_TRACE(host.toStdString());
        Database database =
            Database::openRemote(withTls(QStringLiteral("verify-full"), testAuthority()), host + QLatin1Char(',') + port);
        EXPECT_TRUE(encrypted(database));
    }
}

TEST(SecureConnection, CertificateOfAnotherAuthorityIsRefusedSayingSo)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    QTemporaryDir folder;
    const QString foreign = makeForeignAuthority(folder.path());
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("no-such-ca.crt"));
    struct Case {
        const char* mode;
        QString authority;
    };
    const Case cases[] = {
        {"verify-full", foreign},
        {"verify-ca", foreign},
        // With an authority's file, libpq checks the chain under "require" too.
        {"require", foreign},
        {"verify-full", missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + std::string(" ") + c.authority.toStdString());
        try {
            Database::openRemote(withTls(QString::fromUtf8(c.mode), c.authority), TestServer::address());
            ADD_FAILURE() << "connected";
        } catch (const ServerCertificateRefused& error) {
            EXPECT_TRUE(error.message().startsWith(kCertificateRefused)) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String("certificate"))) << error.message().toStdString();
        }
    }
}

// An authority named with no mode is verified against, the name the server is
// reached by included (verify-full): "::ffff:127.0.0.1" reaches the server,
// but its certificate names neither that address nor a name for it. A mode
// said in the settings or libpq's environment stands (under prefer a
// certificate the authority refuses means a plain connection); with nothing
// about TLS set, libpq's default (prefer) encrypts without checking.
TEST(SecureConnection, AnAuthorityNamedWithoutAModeIsVerifiedAgainst)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    QTemporaryDir folder;
    const QString foreign = makeForeignAuthority(folder.path());
    const QString port = QString::number(TestServer::settings(QString()).defaultPort);
    const char* const unnamed = "::ffff:127.0.0.1";
    enum class Outcome { Refused, Encrypted, Plain };
    struct Case {
        const char* name;
        QString mode;
        QString authority;
        const char* environmentMode;  // PGSSLMODE, unset when null
        QString environmentAuthority; // PGSSLROOTCERT, unset when empty
        const char* host;
        Outcome outcome;
    };
    const Case cases[] = {
        {"another authority", {}, foreign, nullptr, {}, "127.0.0.1", Outcome::Refused},
        {"the server's authority", {}, testAuthority(), nullptr, {}, "127.0.0.1", Outcome::Encrypted},
        {"the server's authority, by name", {}, testAuthority(), nullptr, {}, "localhost", Outcome::Encrypted},
        {"a name the certificate lacks", {}, testAuthority(), nullptr, {}, unnamed, Outcome::Refused},
        {"verify-ca said", QStringLiteral("verify-ca"), testAuthority(), nullptr, {}, unnamed, Outcome::Encrypted},
        {"prefer said", QStringLiteral("prefer"), foreign, nullptr, {}, "127.0.0.1", Outcome::Plain},
        {"prefer said by the environment", {}, foreign, "prefer", {}, "127.0.0.1", Outcome::Plain},
        {"verify-ca said by the environment", {}, testAuthority(), "verify-ca", {}, unnamed, Outcome::Encrypted},
        {"an authority named by the environment", {}, {}, nullptr, foreign, "127.0.0.1", Outcome::Refused},
        {"the environment's authority, a name it lacks", {}, {}, nullptr, testAuthority(), unnamed, Outcome::Refused},
        {"nothing set", {}, {}, nullptr, {}, unnamed, Outcome::Encrypted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnvironment mode("PGSSLMODE", c.environmentMode ? std::optional<QByteArray>(c.environmentMode)
                                                                    : std::nullopt);
        const ScopedEnvironment authority("PGSSLROOTCERT",
                                          c.environmentAuthority.isEmpty()
                                              ? std::nullopt
                                              : std::optional<QByteArray>(QFile::encodeName(c.environmentAuthority)));
        const QString address = QString::fromUtf8(c.host) + QLatin1Char(',') + port;
        try {
            Database database = Database::openRemote(withTls(c.mode, c.authority), address);
            EXPECT_NE(c.outcome, Outcome::Refused) << "connected unverified";
            EXPECT_EQ(encrypted(database), c.outcome == Outcome::Encrypted);
        } catch (const ServerCertificateRefused& error) {
            EXPECT_EQ(c.outcome, Outcome::Refused) << error.message().toStdString();
        }
    }
}

TEST(SecureConnection, ModeLibpqDoesNotKnowIsRefusedBeforeConnecting)
{
    // A closed port: a mode that got as far as connecting would fail there instead.
    const QString closed = QStringLiteral("127.0.0.1,1");
    for (const char* mode : {"Verify-Full", "verify_full", "verify-full ", "ssl", "true", "1", "disabled", "none"}) {
        SCOPED_TRACE(mode);
        try {
            Database::openRemote(withTls(QString::fromUtf8(mode), QString()), closed);
            ADD_FAILURE() << "connected";
        } catch (const RemoteLoginError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String("sslmode=") + QString::fromUtf8(mode)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QLatin1String("verify-full"))) << error.message().toStdString();
        }
    }
    // Every mode libpq knows, and none at all, gets as far as the closed port.
    for (const char* mode : {"", "disable", "allow", "prefer", "require", "verify-ca", "verify-full"}) {
        SCOPED_TRACE(mode);
        try {
            Database::openRemote(withTls(QString::fromUtf8(mode), QString()), closed);
            ADD_FAILURE() << "connected";
        } catch (const RemoteLoginError& error) {
            ADD_FAILURE() << error.message().toStdString();
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.message().contains(QLatin1String("Connection refused"))) << error.message().toStdString();
        }
    }
}

TEST(SecureConnection, PasswordMissingAndPasswordWrongAreToldApart)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    QTemporaryDir folder;
    const ScopedEnvironment noFile("PGPASSFILE", QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("none"))));
    const ScopedEnvironment noVariable("PGPASSWORD", std::nullopt);
    // Quotes and backslashes reach the server as typed.
    const TestLogin login(QStringLiteral("it's \"quoted\" \\ back\\\\slashed"));
    RemoteSettings settings = withTls(QStringLiteral("verify-full"), testAuthority());
    settings.user = login.name();

    settings.password = login.password();
    Database database = Database::openRemote(settings, TestServer::address());
    EXPECT_EQ(database.scalar(QStringLiteral("select current_user")).toString(), login.name());

    settings.password.clear();
    EXPECT_THROW(Database::openRemote(settings, TestServer::address()), ServerPasswordNeeded);
    for (const QString& wrong : {login.password().chopped(1), login.password() + QLatin1Char('x'),
                                 login.password().toUpper()}) {
        settings.password = wrong;
        try {
            Database::openRemote(settings, TestServer::address());
            ADD_FAILURE() << "logged in with " << wrong.toStdString();
        } catch (const ServerPasswordRefused& error) {
            EXPECT_FALSE(error.message().contains(wrong)) << "the password shows in the message";
        }
    }
}

} // namespace
