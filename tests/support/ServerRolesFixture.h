/*
 * Builds the fixture for tests of server roles. SetUp makes a remote dictionary with one entry and
 * one reading, writes the owner's password file admin.txt into its folder, and runs server-setup
 * as the owner. It then adds a learner, an editor and an administrator through the program's own
 * server-user add command. Each login gets a LoginFolder whose tessaly.ini carries its user and
 * password, so as() runs the command line as that login, while owner() adds the owner's password
 * file instead. The fixture owns every LoginFolder in logins, and TearDown drops their roles.
 */
#pragma once

// A dictionary on the test server set up with roles by its owner, with one
// login of each role, each with a program folder of its own.

#include "support/CliRunner.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include "storage/Database.h"

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace tessaly::test {

// The bytes of admin.txt, newline included, which each owner() call reads through --password-file.
inline const QByteArray kAdministratorPassword = "5169470\n";

// For example "learner_" followed by the first 8 of the UUID's 32 hex digits, so roles, which are
// shared by the whole server, do not clash between tests.
inline QString uniqueName(const QString& stem) { return stem + QUuid::createUuid().toString(QUuid::Id128).left(8); }

// A program folder whose tessaly.ini logs in to the dictionary as one login.
struct LoginFolder {
    QString login;
    QString password;
    // Declared after login and password; the constructor body writes tessaly.ini into it, and the
    // folder and its ini are deleted together.
    QTemporaryDir dir;

    LoginFolder(const TestDictionary& server, const QString& name, const QString& secret)
        : login(name), password(secret)
    {
        // QSettings writes the file when ini goes out of scope at the end of the constructor.
        QSettings ini(QDir(dir.path()).filePath(QStringLiteral("tessaly.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("remote/user"), login);
        ini.setValue(QStringLiteral("remote/password"), password);
        // Only the database name is taken from the server; host and port come on the command line
        // through options().
        ini.setValue(QStringLiteral("remote/database"), server.settings().remote.database);
    }

    QStringList options() const
    {
        // --data-dir makes the program read this folder's tessaly.ini; --remote gives the
        // "host,port" address.
        return {QStringLiteral("--data-dir"), dir.path(), QStringLiteral("--remote"), TestServer::address()};
    }

    RemoteSettings remote(const TestDictionary& server) const
    {
        // The dictionary's own settings with only the user and password swapped, for connecting
        // directly as this login.
        RemoteSettings settings = server.settings().remote;
        settings.user = login;
        settings.password = password;
        return settings;
    }
};

// A dictionary on the server with one entry, set up with roles by its owner,
// and one login of each role.
class ServerRolesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skips or fails before server is set, which TearDown checks.
        TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
        server = std::make_unique<TestDictionary>(DatabaseKind::Remote);
        Database database = server->open();
        addEntry(database, QStringLiteral("好"), QStringLiteral("hou2"), 1);
        addReading(database, QStringLiteral("hou2"), QByteArray("RIFF-recording"));
        writeFile(QDir(server->folder()).filePath(QStringLiteral("admin.txt")), kAdministratorPassword);
        ownerOptions = dictionaryOptions(*server);
        const CliResult setUp = owner({QStringLiteral("server-setup")});
        // ASSERT returns from SetUp at once, so no logins are added when setup fails.
        ASSERT_EQ(setUp.exitCode, 0) << setUp.err.toStdString();
        learner = addLogin(QStringLiteral("learner"));
        editor = addLogin(QStringLiteral("editor"));
        administrator = addLogin(QStringLiteral("administrator"));
    }

    void TearDown() override
    {
        // Null when SetUp stopped before creating the dictionary.
        if (!server)
            return;
        // Logins belong to the whole server; the dictionary goes with its fixture.
        Database database = server->open();
        // quote_ident quotes each name as the server needs it as an identifier, for example one
        // with capitals; "if exists" covers a login whose add failed.
        for (const auto& login : logins)
            database.execute(QStringLiteral("drop role if exists %1")
                                 .arg(database.scalar(QStringLiteral("select quote_ident(?)"), {login->login}).toString()));
    }

    CliResult owner(const QStringList& command, const QByteArray& input = {})
    {
        return runCli(ownerOptions
                          + QStringList{QStringLiteral("--password-file"),
                                        QDir(server->folder()).filePath(QStringLiteral("admin.txt"))}
                          + command,
                      input);
    }

    // Returns a pointer into logins. The LoginFolder stays where it is on the heap, so the pointer
    // stays valid as the vector grows, until the fixture goes.
    LoginFolder* addLogin(const QString& role, const QString& name = {},
                          const QString& password = QStringLiteral("pw-") + QUuid::createUuid().toString(QUuid::Id128))
    {
        auto folder = std::make_unique<LoginFolder>(*server, name.isEmpty() ? uniqueName(role + QLatin1Char('_')) : name,
                                                    password);
        const QString file = QDir(folder->dir.path()).filePath(QStringLiteral("new-password.txt"));
        // The new password reaches the command through a newline-ended file, not as an argument.
        writeFile(file, password.toUtf8() + '\n');
        const CliResult added = owner({QStringLiteral("server-user"), QStringLiteral("add"), folder->login,
                                       QStringLiteral("--role"), role, QStringLiteral("--new-password-file"), file});
        // EXPECT, not ASSERT: a failed add still records the login, so TearDown tries to drop its
        // role.
        EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
        logins.push_back(std::move(folder));
        return logins.back().get();
    }

    // No password file here: the login's tessaly.ini supplies the user and password.
    static CliResult as(const LoginFolder& login, const QStringList& command)
    {
        return runCli(login.options() + command);
    }

    qint64 auditRows()
    {
        Database database = server->open();
        return database.scalar(QStringLiteral("select count(*) from tessaly_audit")).toLongLong();
    }

    std::unique_ptr<TestDictionary> server;
    QStringList ownerOptions;
    std::vector<std::unique_ptr<LoginFolder>> logins;
    LoginFolder* learner = nullptr;
    LoginFolder* editor = nullptr;
    LoginFolder* administrator = nullptr;
};

} // namespace tessaly::test
