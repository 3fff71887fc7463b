// The server login's password: asked once and kept in the keyring (a double
// here), used on the next start, never kept when wrong, moved out of the
// settings file, kept in that file only when there is no keyring, and never
// asked when libpq's password file or PGPASSWORD gives it. Against the real
// server, with a login of the test's own.

#include "session/Session.h"
#include "session/Settings.h"
#include "support/ServerLogins.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace tessaly;
using namespace tessaly::test;

namespace {

mode_t fileMode(const QString& path)
{
    struct stat status {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

// Quotes, backslashes and what an ini file or the password file would take
// as its own: ';' and ',' (ini), ':' (the password file), '#', spaces, CJK.
const QString kPassword = QStringLiteral("q\"u'o\\te; d,#:\\\\ 密码");

class ServerPasswordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        login.emplace(kPassword);
    }

    QString settingsPath() const { return QDir(folder.path()).filePath(QStringLiteral("tessaly.ini")); }

    void writeSettings(const QByteArray& text) const { writeFile(settingsPath(), text); }

    QByteArray settingsText() const { return QFile::exists(settingsPath()) ? readFile(settingsPath()) : QByteArray(); }

    // A run of the program: the settings file read at its start, then the server opened.
    std::unique_ptr<Session> start()
    {
        Settings settings = Settings::load(folder.path());
        const RemoteSettings server = TestServer::settings(QStringLiteral("postgres"));
        settings.remote.defaultHost = server.defaultHost;
        settings.remote.defaultPort = server.defaultPort;
        settings.remote.database = QStringLiteral("postgres");
        settings.remote.user = login->name();
        auto session = std::make_unique<Session>(DataFolder(folder.path()), settings);
        session->serverPassword().use(&keyring, &prompt);
        return session;
    }

    // Opens the server in a new run and says who logged in.
    QString loggedInAs()
    {
        return start()->openRemote().scalar(QStringLiteral("select current_user")).toString();
    }

    QString accountKey() const
    {
        const RemoteSettings server = TestServer::settings(QStringLiteral("postgres"));
        return PasswordAccount{server.defaultHost, server.defaultPort, QStringLiteral("postgres"), login->name()}.key();
    }

    QTemporaryDir folder;
    // No password from the machine's own password file or environment.
    ScopedEnvironment noPasswordFile{"PGPASSFILE", QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("none")))};
    ScopedEnvironment noPasswordVariable{"PGPASSWORD", std::nullopt};
    std::optional<TestLogin> login;
    MemoryPasswordStore keyring;
    ScriptedPasswordPrompt prompt;
};

TEST_F(ServerPasswordTest, AskedOnceKeptInTheKeyringAndUsedOnTheNextStart)
{
    prompt.answers = {kPassword};
    EXPECT_EQ(loggedInAs(), login->name());
    EXPECT_EQ(prompt.asked, QList<bool>{false});
    EXPECT_EQ(keyring.kept, (QMap<QString, QString>{{accountKey(), kPassword}}));
    EXPECT_FALSE(settingsText().contains("password")) << settingsText().toStdString();

    EXPECT_EQ(loggedInAs(), login->name());
    EXPECT_EQ(prompt.asked.size(), 1) << "asked again on the next start";
    EXPECT_TRUE(prompt.notices.isEmpty());
}

TEST_F(ServerPasswordTest, RefusedPasswordIsAskedAgainOnceAndNeverKept)
{
    struct Case {
        const char* name;
        QList<std::optional<QString>> answers;
        QList<bool> asked;
        bool logsIn;
        QStringList writes;
    };
    const Case cases[] = {
        {"wrong, then right", {QStringLiteral("wrong"), kPassword}, {false, true}, true, {kPassword}},
        // Near misses of the right one: a character short, one more, another case.
        {"twice wrong", {kPassword.chopped(1), kPassword + QLatin1Char(' ')}, {false, true}, false, {}},
        {"right only on a third ask", {QStringLiteral("a"), QStringLiteral("b"), kPassword}, {false, true}, false, {}},
        {"declined", {std::nullopt}, {false}, false, {}},
        {"empty", {QString()}, {false}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keyring = MemoryPasswordStore();
        prompt = ScriptedPasswordPrompt();
        prompt.answers = c.answers;
        if (c.logsIn) {
            EXPECT_EQ(loggedInAs(), login->name());
        } else {
            EXPECT_THROW(loggedInAs(), RemoteLoginError);
        }
        EXPECT_EQ(prompt.asked, c.asked);
        EXPECT_EQ(keyring.writes, c.writes);
        EXPECT_FALSE(settingsText().contains("password"));
    }
}

TEST_F(ServerPasswordTest, WrongPasswordInTheKeyringIsDroppedAndTheTypedOneKept)
{
    keyring.kept.insert(accountKey(), QStringLiteral("stale"));
    prompt.answers = {kPassword};
    EXPECT_EQ(loggedInAs(), login->name());
    EXPECT_EQ(prompt.asked, QList<bool>{true});
    EXPECT_EQ(keyring.kept.value(accountKey()), kPassword);

    // Refused again and declined: the wrong one does not stay behind.
    keyring.kept.insert(accountKey(), QStringLiteral("stale"));
    prompt.answers = {std::nullopt};
    EXPECT_THROW(loggedInAs(), ServerPasswordNeeded);
    EXPECT_FALSE(keyring.kept.contains(accountKey()));
}

TEST_F(ServerPasswordTest, SettingsFilePasswordMovesToTheKeyringKeepingTheRestOfTheFile)
{
    const QByteArray before = "; the shared server\n[remote]\nhost=elsewhere ; overridden by the test\n"
                              "password=\"q\\\"u'o\\\\te; d,#:\\\\\\\\ 密码\"\nconnect_timeout=5\n\n[history]\nrecord=false\n";
    writeSettings(before);
    ASSERT_EQ(Settings::load(folder.path()).remote.password, kPassword) << "the fixture's own quoting";

    EXPECT_EQ(loggedInAs(), login->name());
    EXPECT_TRUE(prompt.asked.isEmpty());
    EXPECT_EQ(keyring.kept.value(accountKey()), kPassword);
    EXPECT_EQ(prompt.notices.size(), 1);
    EXPECT_EQ(settingsText(), "; the shared server\n[remote]\nhost=elsewhere ; overridden by the test\n"
                              "connect_timeout=5\n\n[history]\nrecord=false\n");
    EXPECT_EQ(fileMode(settingsPath()), 0600u);

    // Said once: the next start finds it in the keyring.
    EXPECT_EQ(loggedInAs(), login->name());
    EXPECT_EQ(prompt.notices.size(), 1);
    EXPECT_TRUE(prompt.asked.isEmpty());
}

TEST_F(ServerPasswordTest, SettingsFileLosesItsPasswordAlsoWhenTheKeyringHadOne)
{
    // The file's copy is stale; the keyring's logs in.
    keyring.kept.insert(accountKey(), kPassword);
    writeSettings("[remote]\npassword=stale\n");
    EXPECT_EQ(loggedInAs(), login->name());
    EXPECT_EQ(settingsText(), "[remote]\n");
    EXPECT_EQ(prompt.notices.size(), 1);
    EXPECT_TRUE(keyring.writes.isEmpty());

    // Logged in by libpq's own sources, the keyring takes nothing and the
    // file keeps what it has: there is no password that logged in to move.
    keyring = MemoryPasswordStore();
    prompt = ScriptedPasswordPrompt();
    writeSettings("[remote]\npassword=stale\n");
    const ScopedEnvironment variable("PGPASSWORD", kPassword.toUtf8());
    EXPECT_EQ(loggedInAs(), login->name());
    EXPECT_EQ(settingsText(), "[remote]\npassword=stale\n");
    EXPECT_TRUE(keyring.writes.isEmpty());
    EXPECT_TRUE(prompt.asked.isEmpty());
}

TEST_F(ServerPasswordTest, WrongSettingsFilePasswordIsReplacedByTheTypedOne)
{
    struct Case {
        const char* name;
        bool keyringAvailable;
        QByteArray fileAfter;
    };
    const Case cases[] = {
        {"with a keyring: typed one to the keyring, the file loses its password", true, "[remote]\nuser=x\n"},
        {"without one: the file holds the typed one", false,
         "[remote]\npassword=\"q\\\"u'o\\\\te; d,#:\\\\\\\\ 密码\"\nuser=x\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        keyring = MemoryPasswordStore();
        keyring.isAvailable = c.keyringAvailable;
        prompt = ScriptedPasswordPrompt();
        prompt.answers = {kPassword};
        writeSettings("[remote]\npassword=wrong\nuser=x\n");
        EXPECT_EQ(loggedInAs(), login->name());
        EXPECT_EQ(prompt.asked, QList<bool>{true});
        EXPECT_EQ(settingsText(), c.fileAfter);
        EXPECT_EQ(keyring.writes, c.keyringAvailable ? QStringList{kPassword} : QStringList{});
    }
}

TEST_F(ServerPasswordTest, WithoutAKeyringTheTypedPasswordGoesToTheSettingsFileOwnerOnly)
{
    keyring.isAvailable = false;
    writeSettings("[history]\nrecord=false\n");
    QFile::setPermissions(settingsPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    prompt.answers = {kPassword};
    EXPECT_EQ(loggedInAs(), login->name());
    EXPECT_TRUE(keyring.writes.isEmpty());
    EXPECT_EQ(Settings::load(folder.path()).remote.password, kPassword);
    EXPECT_FALSE(Settings::load(folder.path()).recordHistory);
    EXPECT_EQ(fileMode(settingsPath()), 0600u);

    EXPECT_EQ(loggedInAs(), login->name());
    EXPECT_EQ(prompt.asked.size(), 1);
    EXPECT_TRUE(prompt.notices.isEmpty());
}

TEST_F(ServerPasswordTest, LibpqsOwnSourcesAreUsedWithoutAskingOrKeeping)
{
    const QString passwordFile = QDir(folder.path()).filePath(QStringLiteral("pgpass"));
    writeFile(passwordFile, "# another server\nelsewhere:5432:*:*:nope\n" + passwordFileLine(*login));
    QFile::setPermissions(passwordFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    struct Case {
        const char* name;
        std::optional<QByteArray> file;
        std::optional<QByteArray> variable;
    };
    const Case cases[] = {
        {"the password file", QFile::encodeName(passwordFile), std::nullopt},
        {"PGPASSWORD", std::nullopt, kPassword.toUtf8()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedEnvironment file("PGPASSFILE", c.file ? c.file : QFile::encodeName(QDir(folder.path()).filePath(QStringLiteral("none"))));
        const ScopedEnvironment variable("PGPASSWORD", c.variable);
        EXPECT_EQ(loggedInAs(), login->name());
        EXPECT_TRUE(prompt.asked.isEmpty());
        EXPECT_TRUE(keyring.writes.isEmpty());
        EXPECT_FALSE(QFile::exists(settingsPath()));
    }
}

TEST_F(ServerPasswordTest, ConnectionsForOtherThreadsCarryThePasswordButTheirKeyDoesNot)
{
    prompt.answers = {kPassword};
    std::unique_ptr<Session> session = start();
    session->setCurrent(DatabaseKind::Remote);
    session->openRemote();
    const ConnectionRecipe recipe = session->currentRecipe();
    EXPECT_FALSE(recipe.key().contains(kPassword));
    EXPECT_FALSE(recipe.key().contains(QStringLiteral("密码")));
    EXPECT_EQ(recipe.open().scalar(QStringLiteral("select current_user")).toString(), login->name());
    EXPECT_EQ(prompt.asked.size(), 1);
}

TEST(ServerPasswordWithoutServer, NobodyToAskLeavesTheRefusalToTheCaller)
{
    // A closed port: the connection fails before any password is wanted,
    // and that failure is what the caller gets, not a password question.
    ScriptedPasswordPrompt prompt;
    MemoryPasswordStore keyring;
    QTemporaryDir folder;
    Settings settings = unreachableRemote();
    Session session(DataFolder(folder.path()), settings);
    session.serverPassword().use(&keyring, &prompt);
    try {
        session.openRemote();
        FAIL() << "opened";
    } catch (const RemoteLoginError& error) {
        FAIL() << error.message().toStdString();
    } catch (const DatabaseError&) {
    }
    EXPECT_TRUE(prompt.asked.isEmpty());
}

} // namespace
