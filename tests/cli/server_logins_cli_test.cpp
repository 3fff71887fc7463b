// Keeping a shared server's logins: administrators as well as the owner, through
// the set-up's own functions; names taken exactly as typed (braces, question
// marks) or refused when the server could not keep them so; and the new
// login's password file under a name of its own.

#include "support/ServerRolesFixture.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace tessaly;
using test::CliResult;
using test::LoginFolder;
using test::runCli;
using test::ServerRolesTest;
using test::uniqueName;

namespace {

class ServerLoginsTest : public ServerRolesTest {
protected:
    // A file holding `password` as its first line.
    QString passwordFile(const QString& password)
    {
        const QString file = QDir(server->folder()).filePath(uniqueName(QStringLiteral("pw-")));
        test::writeFile(file, password.toUtf8() + '\n');
        return file;
    }

    // server-user add run by `who` (the owner when null), the login dropped at the end.
    CliResult add(LoginFolder* who, const QString& name, const QString& role, const QStringList& extra = {})
    {
        logins.push_back(std::make_unique<LoginFolder>(*server, name, QStringLiteral("pw-of-") + name.left(8)));
        const QStringList command = QStringList{QStringLiteral("server-user"), QStringLiteral("add"), name,
                                                QStringLiteral("--role"), role}
                                    + (extra.isEmpty() ? QStringList{QStringLiteral("--new-password-file"),
                                                                     passwordFile(logins.back()->password)}
                                                       : extra);
        return who ? as(*who, command) : owner(command);
    }

    // Roles whose name begins the given one (the name cut short, say).
    qint64 rolesCutFrom(const QString& name)
    {
        Database database = server->open();
        return database.scalar(QStringLiteral("select count(*) from pg_roles where length(rolname) >= 12 "
                                              "and left(cast(? as text), length(rolname))=rolname"),
                               {name}).toLongLong();
    }

    qint64 rolesNamed(const QString& name)
    {
        Database database = server->open();
        return database.scalar(QStringLiteral("select count(*) from pg_roles where rolname=?"), {name}).toLongLong();
    }
};

// An administrator's login holds no CREATEROLE, yet adds and removes logins
// of the three roles; nobody below it may, and it reaches no other login.
TEST_F(ServerLoginsTest, AnAdministratorKeepsTheLoginsOfTheThreeRoles)
{
    {
        Database database = server->open();
        EXPECT_FALSE(database.scalar(QStringLiteral("select rolcreaterole from pg_roles where rolname=?"),
                                     {administrator->login}).toBool());
    }
    for (const QString role : {QStringLiteral("learner"), QStringLiteral("editor"), QStringLiteral("administrator")}) {
        SCOPED_TRACE(role.toStdString());
        const QString name = uniqueName(role + QStringLiteral("_by_admin_"));
        const CliResult added = add(administrator, name, role);
        ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
        EXPECT_EQ(added.out, QStringLiteral("added login %1 as %2\n").arg(name, role));
        EXPECT_EQ(as(*logins.back(), {QStringLiteral("count")}).exitCode, 0) << "the new login gets in";
        EXPECT_TRUE(as(*administrator, {QStringLiteral("server-user"), QStringLiteral("list")})
                        .out.contains(name + u'\t' + role + u'\n'));
        const CliResult removed = as(*administrator, {QStringLiteral("server-user"), QStringLiteral("remove"), name});
        EXPECT_EQ(removed.exitCode, 0) << removed.err.toStdString();
        EXPECT_EQ(rolesNamed(name), 0);
    }
    // Not the owner, not a login outside the roles, not a name in another case.
    EXPECT_EQ(as(*administrator, {QStringLiteral("server-user"), QStringLiteral("remove"), QStringLiteral("postgres")})
                  .exitCode,
              1);
    EXPECT_EQ(as(*administrator, {QStringLiteral("server-user"), QStringLiteral("remove"), editor->login.toUpper()})
                  .exitCode,
              1);
    EXPECT_EQ(rolesNamed(QStringLiteral("postgres")), 1);
    EXPECT_EQ(rolesNamed(editor->login), 1);

    // An editor is refused by the program before any question.
    const QString refusedName = uniqueName(QStringLiteral("by_editor_"));
    const CliResult byEditor = add(editor, refusedName, QStringLiteral("learner"));
    EXPECT_EQ(byEditor.exitCode, 1);
    EXPECT_TRUE(byEditor.err.contains(QStringLiteral("当前登录"))) << byEditor.err.toStdString();
    EXPECT_EQ(rolesNamed(refusedName), 0);
}

// The functions themselves make nothing but a login of the three roles, and
// only administrators may call them, whatever client calls.
TEST_F(ServerLoginsTest, TheLoginFunctionsKeepToTheThreeRoles)
{
    const QString name = uniqueName(QStringLiteral("direct_"));
    logins.push_back(std::make_unique<LoginFolder>(*server, name, QStringLiteral("x")));
    Database asAdministrator = Database::openRemote(administrator->remote(*server), test::TestServer::address());
    for (const QString role : {QStringLiteral("pg_read_server_files"), QStringLiteral("postgres"),
                               QStringLiteral("tessaly_Editor"), QString()}) {
        SCOPED_TRACE(role.toStdString());
        EXPECT_THROW(asAdministrator.scalar(QStringLiteral("select tessaly_add_login(?, 'pw', ?)"), {name, role}),
                     DatabaseError);
        EXPECT_EQ(rolesNamed(name), 0);
    }
    EXPECT_EQ(asAdministrator.scalar(QStringLiteral("select cast(tessaly_remove_login('postgres') as integer)")).toInt(), 0);

    Database asEditor = Database::openRemote(editor->remote(*server), test::TestServer::address());
    try {
        asEditor.scalar(QStringLiteral("select tessaly_add_login(?, 'pw', 'tessaly_administrator')"), {name});
        ADD_FAILURE() << "an editor made a login";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.isPermissionRefused()) << error.message().toStdString();
    }
    EXPECT_EQ(rolesNamed(name), 0);
}

// A name is kept exactly as typed or refused before anything is made: the
// server keeps 63 bytes of a name, so 63 is taken and 64 refused, however
// the bytes fall into characters; control characters are refused.
TEST_F(ServerLoginsTest, NamesAreTakenExactlyAsTypedOrRefused)
{
    const auto padded = [](const QString& stem, int bytes, const QString& filler) {
        QString name = uniqueName(stem);
        while (name.toUtf8().size() + filler.toUtf8().size() <= bytes)
            name += filler;
        while (name.toUtf8().size() < bytes)
            name += u'x';
        return name;
    };
    struct Case {
        QString name;
        bool taken;
    };
    const Case cases[] = {
        {uniqueName(QStringLiteral("br{ace}s ")), true},
        {uniqueName(QStringLiteral("{?} '{x}' $1 -- ")), true},
        {uniqueName(QStringLiteral("/*q?*/ \"{\" ")), true},
        {padded(QStringLiteral("ascii"), 63, QStringLiteral("a")), true},
        {padded(QStringLiteral("ascii"), 64, QStringLiteral("a")), false},
        {padded(QStringLiteral("字"), 63, QStringLiteral("字")), true},
        {padded(QStringLiteral("字"), 64, QStringLiteral("字")), false},
        // The 64th byte inside a character, which the server would cut before.
        {padded(QStringLiteral("字"), 65, QStringLiteral("字")), false},
        {padded(QStringLiteral("𠀀"), 63, QStringLiteral("𠀀")), true},
        {uniqueName(QStringLiteral("tab\there")), false},
        {uniqueName(QStringLiteral("line\nbreak")), false},
        {uniqueName(QStringLiteral("carriage\rreturn")), false},
        {uniqueName(QStringLiteral("trailing")) + u'\n', false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString() + " (" + std::to_string(c.name.toUtf8().size()) + " bytes)");
        const CliResult added = add(administrator, c.name, QStringLiteral("editor"));
        if (!c.taken) {
            EXPECT_EQ(added.exitCode, 2) << added.err.toStdString();
            EXPECT_TRUE(added.err.contains(QStringLiteral("登录名"))) << added.err.toStdString();
            EXPECT_EQ(rolesNamed(c.name), 0);
            EXPECT_EQ(rolesCutFrom(c.name), 0) << "made under a name cut short";
            EXPECT_EQ(as(*administrator, {QStringLiteral("server-user"), QStringLiteral("remove"), c.name}).exitCode, 2);
            continue;
        }
        ASSERT_EQ(added.exitCode, 0) << added.err.toStdString();
        EXPECT_EQ(added.out, QStringLiteral("added login %1 as editor\n").arg(c.name));
        EXPECT_EQ(rolesNamed(c.name), 1) << "the server holds another name than the one reported";
        EXPECT_EQ(as(*logins.back(), {QStringLiteral("count")}).exitCode, 0) << "the login gets in by the name typed";
        EXPECT_TRUE(owner({QStringLiteral("server-user"), QStringLiteral("list")}).out.contains(c.name + u'\t'));
        EXPECT_EQ(as(*administrator, {QStringLiteral("server-user"), QStringLiteral("remove"), c.name}).exitCode, 0);
        EXPECT_EQ(rolesNamed(c.name), 0);
    }
}

// The new login's password file is --new-password-file; the command's older
// --password-file still reads it, unlisted; the global --password-file stays
// the administrator's, and a login whose password nobody gave is not made.
TEST_F(ServerLoginsTest, TheNewLoginsPasswordFileHasANameOfItsOwn)
{
    const CliResult help = owner({QStringLiteral("server-user"), QStringLiteral("--help")});
    EXPECT_TRUE(help.out.contains(QStringLiteral("\n  --new-password-file FILE\n"))) << help.out.toStdString();
    EXPECT_FALSE(help.out.contains(QStringLiteral("\n  --password-file"))) << help.out.toStdString();

    const QString older = uniqueName(QStringLiteral("older_"));
    const CliResult byOlderName = add(nullptr, older, QStringLiteral("learner"),
                                      {QStringLiteral("--password-file"), passwordFile(QStringLiteral("pw-of-") + older.left(8))});
    EXPECT_EQ(byOlderName.exitCode, 0) << byOlderName.err.toStdString();
    EXPECT_EQ(as(*logins.back(), {QStringLiteral("count")}).exitCode, 0);

    const QString twice = uniqueName(QStringLiteral("twice_"));
    const QString file = passwordFile(QStringLiteral("pw"));
    EXPECT_EQ(add(nullptr, twice, QStringLiteral("learner"),
                  {QStringLiteral("--new-password-file"), file, QStringLiteral("--password-file"), file})
                  .exitCode,
              2);
    EXPECT_EQ(rolesNamed(twice), 0);

    // Only the global option: it is not the new login's, which nobody then gives.
    const QString unasked = uniqueName(QStringLiteral("unasked_"));
    const CliResult noPassword = runCli(administrator->options()
                                        + QStringList{QStringLiteral("--password-file"), file, QStringLiteral("server-user"),
                                                      QStringLiteral("add"), unasked, QStringLiteral("--role"),
                                                      QStringLiteral("learner")});
    EXPECT_EQ(noPassword.exitCode, 2);
    EXPECT_TRUE(noPassword.err.contains(QStringLiteral("no password given for the new login"))) << noPassword.err.toStdString();
    EXPECT_EQ(rolesNamed(unasked), 0);
}

// A server set up before the login functions: the owner is told to run the
// set-up again, which brings them, and no login is made meanwhile.
TEST_F(ServerLoginsTest, AnOlderSetUpIsToldToRunTheSetUpAgain)
{
    {
        Database database = server->open();
        database.execute(QStringLiteral("drop function tessaly_add_login(text, text, text)"));
    }
    const QString name = uniqueName(QStringLiteral("older_setup_"));
    const CliResult refused = add(administrator, name, QStringLiteral("learner"));
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("server-setup"))) << refused.err.toStdString();
    EXPECT_EQ(rolesNamed(name), 0);
    ASSERT_EQ(owner({QStringLiteral("server-setup")}).exitCode, 0);
    EXPECT_EQ(add(administrator, name, QStringLiteral("learner")).exitCode, 0);
    EXPECT_EQ(rolesNamed(name), 1);
}

} // namespace
