// tessaly-cli on the server as tessaly.ini's [remote] asks: sslmode and
// sslrootcert, with and without --remote's address; the login's password
// asked on the terminal when nothing keeps it (no keyring here: no session
// bus), kept in tessaly.ini for the next run, and not asked when libpq's
// password file gives it.

#include "support/CliRunner.h"
#include "support/ServerLogins.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <sys/stat.h>

using namespace tessaly;
using namespace tessaly::test;

namespace {

// A piece of the first password prompt; the tests only look for it in standard error.
const QString kAskedFirst = QStringLiteral("请输入服务器");
// A piece of the prompt shown after the server refuses a password.
const QString kAskedAgain = QStringLiteral("服务器拒绝了这个密码");

class ServerLoginCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        dictionary.emplace(DatabaseKind::Remote);
        // With PGPASSWORD gone and PGPASSFILE pointed at a file that does not exist in the scratch
        // folder, libpq finds no password of its own, so the program has to ask for one.
        environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
        environment.remove(QStringLiteral("PGPASSWORD"));
        // The child's runtime directory is the test's own scratch folder.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), scratch.path());
        environment.insert(QStringLiteral("PGPASSFILE"), QDir(scratch.path()).filePath(QStringLiteral("none")));
    }

    QString settingsPath() const { return QDir(dictionary->folder()).filePath(QStringLiteral("tessaly.ini")); }

    // The values go under the remote group and leave the file's other keys in place, so a password
    // kept by an earlier run stays. QSettings writes the file when ini goes out of scope.
    void writeSettings(const QMap<QString, QString>& values) const
    {
        QSettings ini(settingsPath(), QSettings::IniFormat);
        for (auto value = values.begin(); value != values.end(); ++value)
            ini.setValue(QStringLiteral("remote/") + value.key(), value.value());
    }

    // Runs the count command on this dictionary's folder with the given remote options, feeding
    // input to standard input and running in the prepared environment.
    CliResult count(const QStringList& remote, const QByteArray& input = {}) const
    {
        return runCli(QStringList{QStringLiteral("--data-dir"), dictionary->folder()} + remote
                          + QStringList{QStringLiteral("count")},
                      input, environment);
    }

    CliResult countAt(const QByteArray& input = {}) const
    {
        return count({QStringLiteral("--remote"), TestServer::address()}, input);
    }

    QTemporaryDir scratch;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::optional<TestLogin> login; // before the dictionary: dropped after it
    std::optional<TestDictionary> dictionary;
};

TEST_F(ServerLoginCliTest, SslSettingsOfTheSettingsFile)
{
    // An authority that did not sign the test server's certificate, so any verifying mode must
    // refuse the server.
    const QString foreign = makeForeignAuthority(scratch.path());
    const QString authority = qEnvironmentVariable("TESSALY_TEST_PG_CA");
    const RemoteSettings server = dictionary->settings().remote;
    struct Case {
        const char* mode;
        QString authority;
        int exitCode;
        QString failure;
    };
    // verify-full with the real authority and disable with none both succeed; either verifying
    // mode with the foreign authority fails with 1; the misspelt verify_full is refused with 1 and
    // the message names it.
    const Case cases[] = {
        {"verify-full", authority, 0, {}},
        {"disable", QString(), 0, {}},
        {"verify-full", foreign, 1, QStringLiteral("tessaly-cli: 服务器证书未通过验证: ")},
        {"verify-ca", foreign, 1, QStringLiteral("tessaly-cli: 服务器证书未通过验证: ")},
        {"verify_full", authority, 1, QStringLiteral("tessaly-cli: tessaly.ini 中 [remote] sslmode=verify_full 无效")},
    };
    for (const Case& c : cases) {
        // All six keys are rewritten in each case, so no setting carries over from the case
        // before.
        writeSettings({{QStringLiteral("host"), server.defaultHost},
                       {QStringLiteral("port"), QString::number(server.defaultPort)},
                       {QStringLiteral("user"), server.user},
                       {QStringLiteral("database"), server.database},
                       {QStringLiteral("sslmode"), QString::fromUtf8(c.mode)},
                       {QStringLiteral("sslrootcert"), c.authority}});
        // --remote with an address, and without one (tessaly.ini's host and port).
        for (const QStringList& remote : {QStringList{QStringLiteral("--remote"), TestServer::address()},
                                          QStringList{QStringLiteral("--remote")}}) {
            SCOPED_TRACE(c.mode + std::string(" ") + c.authority.toStdString() + " " + remote.join(' ').toStdString());
            const CliResult result = count(remote);
            EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
            if (!c.failure.isEmpty()) {
                // Only the start of the message is checked, the part the program itself writes.
                EXPECT_TRUE(result.err.startsWith(c.failure)) << result.err.toStdString();
            }
        }
    }
}

TEST_F(ServerLoginCliTest, PasswordAskedOnTheTerminalThenKeptInTheSettingsFile)
{
    // Quotes, backslashes, a semicolon, a comma and a non-ASCII character, which the settings file
    // has to store and read back unchanged.
    const QString password = QStringLiteral("it's \"a\" \\pass\\word; , 密");
    login.emplace(password);
    login->grantTables(dictionary->settings().remote.database);
    writeSettings({{QStringLiteral("user"), login->name()},
                   {QStringLiteral("database"), dictionary->settings().remote.database}});

    struct Case {
        const char* name;
        QByteArray typed;
        int exitCode;
        QStringList prompts; // in order
        bool kept;
    };
    // The cases run in order and share tessaly.ini: next run passes only because the case before
    // it stored the password. In twice wrong the second try is the password without its last
    // character, and two refused tries end the run with 1.
    const Case cases[] = {
        {"nothing typed", "", 1, {kAskedFirst}, false},
        {"twice wrong", "wrong\n" + password.chopped(1).toUtf8() + "\n", 1, {kAskedFirst, kAskedAgain}, false},
        {"wrong, then right", "wrong\n" + password.toUtf8() + "\n", 0, {kAskedFirst, kAskedAgain}, true},
        // The next run finds it in tessaly.ini and asks nothing.
        {"next run", "", 0, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CliResult result = countAt(c.typed);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        // Each prompt ends with the same suffix, so counting it gives the number of times the
        // password was asked.
        EXPECT_EQ(result.err.count(QStringLiteral("的登录密码:")), c.prompts.size()) << result.err.toStdString();
        qsizetype from = 0;
        for (const QString& prompt : c.prompts) {
            // Searching from the previous match checks that the prompts appear in the listed
            // order.
            from = result.err.indexOf(prompt, from);
            EXPECT_GE(from, 0) << prompt.toStdString() << " in " << result.err.toStdString();
        }
        EXPECT_FALSE(result.err.contains(password)) << "the password was shown";
        // The password is stored only after a login succeeds; a failed run leaves the key empty.
        EXPECT_EQ(QSettings(settingsPath(), QSettings::IniFormat).value(QStringLiteral("remote/password")).toString(),
                  c.kept ? password : QString());
    }
    struct stat status {};
    ASSERT_EQ(::stat(QFile::encodeName(settingsPath()).constData(), &status), 0);
    // Once it holds the password, tessaly.ini may be read and written by its owner only.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
}

TEST_F(ServerLoginCliTest, PasswordFileOfLibpqMeansNothingIsAsked)
{
    // A colon and a backslash, which are special in the line format of libpq's password file.
    login.emplace(QStringLiteral("from:the\\file"));
    login->grantTables(dictionary->settings().remote.database);
    writeSettings({{QStringLiteral("user"), login->name()},
                   {QStringLiteral("database"), dictionary->settings().remote.database}});
    const QString passwordFile = QDir(scratch.path()).filePath(QStringLiteral("pgpass"));
    writeFile(passwordFile, passwordFileLine(*login));
    // libpq ignores a password file that others may read, so the file is limited to its owner.
    QFile::setPermissions(passwordFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    environment.insert(QStringLiteral("PGPASSFILE"), passwordFile);

    const CliResult result = countAt();
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_FALSE(result.err.contains(QStringLiteral("的登录密码:"))) << result.err.toStdString();
    // A password taken from libpq's file is not copied into tessaly.ini.
    EXPECT_FALSE(QSettings(settingsPath(), QSettings::IniFormat).contains(QStringLiteral("remote/password")));
}

} // namespace
