// A shared server where each person logs in as themselves: server-setup's
// roles against every command, the change log the server keeps, logins with
// awkward names and passwords, editors racing, and rights that change while
// a session runs; all on the real test server, logins with scram passwords.

#include "support/CliRunner.h"
#include "support/ServerRolesFixture.h"
#include "support/Fixtures.h"
#include "support/TableRows.h"
#include "support/TestDatabase.h"
#include "support/TestStatements.h"

#include "editing/NewEntry.h"
#include "session/Session.h"
#include "storage/Schema.h"
#include "storage/ServerRights.h"

#include <QCryptographicHash>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace tessaly;
using test::CliResult;
using test::kAdministratorPassword;
using test::LoginFolder;
using test::runCli;
using test::ServerRolesTest;
using test::uniqueName;

namespace {

// The enumerators are declared in rising order, so the built-in comparison of the scoped enum
// ranks them Learner < Editor < Administrator; the test's `role >= roleCase.least` depends on this
// order, and reordering them would change which cases are expected to run.
enum class Least { Learner, Editor, Administrator };

// One command line, given to `as` after the login's own options, paired with the lowest role
// expected to succeed; every higher role is expected to succeed too.
struct RoleCase {
    QStringList command;
    Least least; // the least role that may run it
};

// Every command against every role: what a role may not do is refused by the
// program before any question, and no row is written (the log stays empty);
// what it may do runs without the program's administrator password.
TEST_F(ServerRolesTest, EachRoleRunsOnlyWhatItMay)
{
    // Every role runs these commands in this order against the same server, so later cases and
    // later roles find what earlier ones left. That is why the adds pass --replace and
    // remove-duplicates passes --yes: none of them may stop to ask.
    const RoleCase cases[] = {
        {{QStringLiteral("count")}, Least::Learner},
        {{QStringLiteral("lookup"), QStringLiteral("好")}, Least::Learner},
        {{QStringLiteral("search"), QStringLiteral("hou")}, Least::Learner},
        // Each may run again after a role before it, so each replaces what it finds.
        {{QStringLiteral("add-entry"), QStringLiteral("新"), QStringLiteral("--reading"), QStringLiteral("san1"),
          QStringLiteral("--replace")},
         Least::Editor},
        {{QStringLiteral("add-reading"), QStringLiteral("san1"), QStringLiteral("--replace")}, Least::Editor},
        {{QStringLiteral("add-phrase"), QStringLiteral("好"), QStringLiteral("好人"), QStringLiteral("hou2")},
         Least::Editor},
        {{QStringLiteral("set-common"), QStringLiteral("好"), QStringLiteral("hou2")}, Least::Editor},
        {{QStringLiteral("reset-priorities")}, Least::Administrator},
        {{QStringLiteral("fill-lists"), QStringLiteral("pinyin")}, Least::Administrator},
        {{QStringLiteral("clear-lists")}, Least::Administrator},
        {{QStringLiteral("add-polyphones")}, Least::Administrator},
        {{QStringLiteral("import-sound")}, Least::Administrator},
        {{QStringLiteral("remove-duplicates"), QStringLiteral("--yes")}, Least::Administrator},
        {{QStringLiteral("set-gap"), QStringLiteral("300")}, Least::Administrator},
        {{QStringLiteral("set-version"), QStringLiteral("9.1")}, Least::Administrator},
        {{QStringLiteral("sync"), QStringLiteral("remote-to-local")}, Least::Administrator},
        {{QStringLiteral("sync"), QStringLiteral("local-to-remote")}, Least::Administrator},
        {{QStringLiteral("server-log")}, Least::Administrator},
        {{QStringLiteral("server-user"), QStringLiteral("list")}, Least::Administrator},
    };
    // Listed from least to most: the learner's refused writes leave nothing, then the editor's
    // adds run, then the administrator's runs of the same adds replace them.
    const std::pair<LoginFolder*, Least> roles[] = {
        {learner, Least::Learner}, {editor, Least::Editor}, {administrator, Least::Administrator}};
    // Every login folder is prepared before any command runs, so sync and import-sound find their
    // local file and sound folder whichever role runs first.
    for (const auto& [login, role] : roles) {
        // A local file and a sound folder in each login's folder, for the copies and imports.
        QDir(login->dir.path()).mkdir(QStringLiteral("sound"));
        // The local file sits in the login's folder under the name zidian.mdb; both sync
        // directions copy between it and the server, so it is given a full dictionary schema.
        Database::createLocal(QDir(login->dir.path()).filePath(QStringLiteral("zidian.mdb")));
        Database local = Database::openLocal(QDir(login->dir.path()).filePath(QStringLiteral("zidian.mdb")));
        createDictionary(local);
    }
    for (const auto& [login, role] : roles) {
        for (const RoleCase& roleCase : cases) {
            SCOPED_TRACE((login->login + QLatin1Char(' ') + roleCase.command.join(u' ')).toStdString());
            // Taken before each command. Only refused commands are compared against it, because
            // permitted ones are expected to write.
            const qint64 logged = auditRows();
            const CliResult result = as(*login, roleCase.command);
            // Checked for every role and command, permitted or refused: on a server set up with
            // roles, no command may prompt for the administrator password.
            EXPECT_FALSE(result.err.contains(QStringLiteral("请输入"))) << "no password is asked on the server";
            // For example, the editor against add-phrase is Editor >= Editor, so it must exit 0;
            // the editor against reset-priorities is Editor < Administrator, so it must be
            // refused.
            if (role >= roleCase.least) {
                EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
                continue;
            }
            EXPECT_EQ(result.exitCode, 1);
            // Exit code 1 with this wording marks the program's own refusal, which names the
            // current login's role.
            EXPECT_TRUE(result.err.contains(QStringLiteral("当前登录"))) << result.err.toStdString();
            EXPECT_FALSE(result.err.contains(QStringLiteral("数据库错误"))) << "refused by the program, not the server";
            EXPECT_EQ(auditRows(), logged) << "a refused command wrote a row";
        }
    }
}

// The server refuses what the program would not send: a role's login
// writing with any client gets 42501, shown plainly; and nobody changes the log.
TEST_F(ServerRolesTest, TheServerRefusesWritesBeyondTheRoleAndAnyChangeOfTheLog)
{
    // This is the editor's one legitimate write. It accounts for the single audit row counted at
    // the end and for one of the two zidian1 rows.
    ASSERT_EQ(as(*editor, {QStringLiteral("add-entry"), QStringLiteral("新"), QStringLiteral("--reading"),
                           QStringLiteral("san1")})
                  .exitCode,
              0);
    // A raw statement sent straight over a connection opened with the login's credentials,
    // bypassing the program's commands and their checks.
    struct Attempt {
        LoginFolder* login;
        QString statement;
    };
    // The learner tries to write, the editor tries to delete, change config and read the log, and
    // the administrator tries every way of altering or removing the audit table and its trigger;
    // the last case checks that the learner can create no table.
    const Attempt attempts[] = {
        {learner, QStringLiteral("insert into zidian1 (xin, pinyin) values ('坏', 'waai6')")},
        {learner, QStringLiteral("update zidian1 set yx=0")},
        {editor, QStringLiteral("delete from zidian1")},
        {editor, QStringLiteral("update config set slee=1")},
        {editor, QStringLiteral("select count(*) from tessaly_audit")},
        {administrator, QStringLiteral("update tessaly_audit set login='someone'")},
        {administrator, QStringLiteral("delete from tessaly_audit")},
        {administrator, QStringLiteral("insert into tessaly_audit (login, table_name, action) values ('x', 'y', 'z')")},
        {administrator, QStringLiteral("truncate tessaly_audit")},
        {administrator, QStringLiteral("drop table tessaly_audit")},
        {administrator, QStringLiteral("drop trigger tessaly_audit on zidian1")},
        {learner, QStringLiteral("create table zidian4 (id int)")},
    };
    for (const Attempt& attempt : attempts) {
        SCOPED_TRACE((attempt.login->login + QLatin1Char(' ') + attempt.statement).toStdString());
        // Each attempt uses a fresh connection, so one refused statement cannot affect the next.
        Database database = Database::openRemote(attempt.login->remote(*server), test::TestServer::address());
        try {
            database.execute(attempt.statement);
            // This is reached only if execute returns normally; a refusal must arrive as a
            // DatabaseError.
            ADD_FAILURE() << "the server allowed it";
        } catch (const DatabaseError& error) {
            EXPECT_TRUE(error.isPermissionRefused()) << error.message().toStdString();
            // errorText must return the server's message unchanged, with no generic database-error
            // wrapper around it.
            EXPECT_EQ(errorText(error), error.message()) << "shown as a plain message";
            EXPECT_TRUE(error.message().contains(attempt.login->login));
        }
    }
    // The owner's connection creates the stranger's role and then counts rows once all the refused
    // attempts are over.
    Database database = server->open();
    // Nothing is granted to PUBLIC: a login without a role does not even get in.
    logins.push_back(std::make_unique<LoginFolder>(*server, uniqueName(QStringLiteral("stranger_")),
                                                   QStringLiteral("stranger")));
    // The role can log in and has a password, but it is granted none of the dictionary's roles.
    // Its LoginFolder is kept in `logins` so it lives until the test ends.
    database.execute(QStringLiteral("create role %1 login password 'stranger'").arg(logins.back()->login));
    // The refusal comes when connecting, before any statement is sent.
    EXPECT_THROW(Database::openRemote(logins.back()->remote(*server), test::TestServer::address()), DatabaseError);
    EXPECT_EQ(as(*logins.back(), {QStringLiteral("count")}).exitCode, 1);

    // Exactly one row: the add-entry above. None of the refused statements, including the attempts
    // on the audit table, left a row.
    EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from tessaly_audit where login=?"),
                              {editor->login}).toLongLong(), 1);
    // Two rows in zidian1 after the test, including the one the editor's add-entry wrote; none of
    // the refused inserts, updates or deletes changed this.
    EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from zidian1")).toLongLong(), 2);
}

// Each change names its login, table, row and action, with the values before
// and after; a recording appears as its size and hash, never its bytes.
TEST_F(ServerRolesTest, TheLogNamesWhoChangedWhatAndKeepsRecordingsAsSizeAndHash)
{
    // These bytes are written to disk, and they are compared later by size and SHA-256 against the
    // logged recording.
    const QByteArray wav = test::toneWav();
    const QString wavPath = QDir(editor->dir.path()).filePath(QStringLiteral("tone.wav"));
    test::writeFile(wavPath, wav);
    // The test expects this to log two lines: an INSERT of the reading with no recording, then an
    // UPDATE that sets it.
    ASSERT_EQ(as(*editor, {QStringLiteral("add-reading"), QStringLiteral("san1"), QStringLiteral("--recording"), wavPath})
                  .exitCode,
              0);
    // This add and the --replace below are logged as an INSERT and an UPDATE of the same zidian1
    // row.
    ASSERT_EQ(as(*editor, {QStringLiteral("add-entry"), QStringLiteral("新"), QStringLiteral("--reading"),
                           QStringLiteral("san1"), QStringLiteral("--meaning"), QStringLiteral("new")})
                  .exitCode,
              0);
    ASSERT_EQ(as(*editor, {QStringLiteral("add-entry"), QStringLiteral("新"), QStringLiteral("--reading"),
                           QStringLiteral("san1"), QStringLiteral("--meaning"), QStringLiteral("fresh"),
                           QStringLiteral("--replace")})
                  .exitCode,
              0);
    {
        Database database = server->open();
        // The owner's direct insert is logged under the login postgres, and it is the later of the
        // two identical entries.
        test::addEntry(database, QStringLiteral("新"), QStringLiteral("san1"), 0); // a duplicate, by the owner
    }
    // This logs the sixth and last line: a DELETE of the owner's duplicate.
    ASSERT_EQ(as(*administrator, {QStringLiteral("remove-duplicates"), QStringLiteral("--yes")}).exitCode, 0);

    const CliResult log = as(*administrator, {QStringLiteral("server-log")});
    ASSERT_EQ(log.exitCode, 0) << log.err.toStdString();
    struct Line {
        QString login, action, table, rowId;
        QJsonObject before, after;
    };
    std::vector<Line> lines;
    for (const QString& text : log.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Each line has seven tab-separated fields. Field 0 is not checked; fields 1 to 4 hold the
        // login, action, table and row id, and fields 5 and 6 hold the before and after values as
        // JSON.
        const QStringList fields = text.split(QLatin1Char('\t'));
        ASSERT_EQ(fields.size(), 7) << text.toStdString();
        // fromJson on an empty or non-object field gives a document whose object() is empty. This
        // is how the missing "before" of an INSERT and "after" of a DELETE come out as isEmpty.
        lines.push_back({fields[1], fields[2], fields[3], fields[4],
                         QJsonDocument::fromJson(fields[5].toUtf8()).object(),
                         QJsonDocument::fromJson(fields[6].toUtf8()).object()});
    }
    // Six lines: two for the reading, two for the entry, the owner's duplicate, and the removal.
    // The indexes below assume the log prints them in the order they happened.
    ASSERT_EQ(lines.size(), 6u) << log.out.toStdString();

    // The reading is added, then given its recording.
    EXPECT_EQ(lines[0].action, QStringLiteral("INSERT"));
    EXPECT_TRUE(lines[0].before.isEmpty());
    // QJsonObject::value returns Undefined for a missing key, and isNull is false for Undefined.
    // So this checks that "du" is present and null, not merely absent.
    EXPECT_TRUE(lines[0].after.value(QStringLiteral("du")).isNull());
    const Line& recorded = lines[1];
    EXPECT_EQ(recorded.login, editor->login);
    EXPECT_EQ(recorded.action, QStringLiteral("UPDATE"));
    EXPECT_EQ(recorded.table, QStringLiteral("zidian2"));
    EXPECT_EQ(recorded.rowId, lines[0].rowId);
    EXPECT_EQ(recorded.after.value(QStringLiteral("yin")).toString(), QStringLiteral("san1"));
    // In the log the recording column is an object holding only size and sha256, in place of the
    // recording's bytes.
    const QJsonObject recording = recorded.after.value(QStringLiteral("du")).toObject();
    EXPECT_EQ(recording.value(QStringLiteral("size")).toInteger(), wav.size());
    EXPECT_EQ(recording.value(QStringLiteral("sha256")).toString(),
              QString::fromLatin1(QCryptographicHash::hash(wav, QCryptographicHash::Sha256).toHex()));
    // The first 16 bytes of the WAV, as hex, must appear nowhere in the whole output.
    EXPECT_FALSE(log.out.contains(QString::fromLatin1(wav.left(16).toHex()))) << "recording bytes in the log";

    EXPECT_EQ(lines[2].action, QStringLiteral("INSERT"));
    EXPECT_EQ(lines[2].table, QStringLiteral("zidian1"));
    EXPECT_EQ(lines[2].after.value(QStringLiteral("yi")).toString(), QStringLiteral("new"));
    const Line& replaced = lines[3];
    EXPECT_EQ(replaced.login, editor->login);
    EXPECT_EQ(replaced.action, QStringLiteral("UPDATE"));
    EXPECT_EQ(replaced.rowId, lines[2].rowId);
    EXPECT_EQ(replaced.before.value(QStringLiteral("yi")).toString(), QStringLiteral("new"));
    EXPECT_EQ(replaced.after.value(QStringLiteral("yi")).toString(), QStringLiteral("fresh"));
    EXPECT_EQ(lines[4].login, QStringLiteral("postgres"));
    const Line& removed = lines[5];
    EXPECT_EQ(removed.login, administrator->login);
    EXPECT_EQ(removed.action, QStringLiteral("DELETE"));
    // The row deleted is the owner's later insert, not the editor's original.
    EXPECT_EQ(removed.rowId, lines[4].rowId) << "the later duplicate goes";
    EXPECT_TRUE(removed.after.isEmpty());
    EXPECT_EQ(removed.before.value(QStringLiteral("xin")).toString(), QStringLiteral("新"));

    // The filters, each with a near miss.
    const auto count = [&](const QStringList& filter) {
        const CliResult filtered = as(*administrator, QStringList{QStringLiteral("server-log")} + filter);
        EXPECT_EQ(filtered.exitCode, 0) << filtered.err.toStdString();
        return filtered.out.count(QLatin1Char('\n'));
    };
    EXPECT_EQ(count({QStringLiteral("--login"), editor->login}), 4);
    EXPECT_EQ(count({QStringLiteral("--login"), editor->login.toUpper()}), 0);
    // Only the reading's two lines touched zidian2. config is a real table with no changes, so it
    // yields 0 lines with exit 0, unlike the unknown zidian4 below, which is a usage error.
    EXPECT_EQ(count({QStringLiteral("--table"), QStringLiteral("zidian2")}), 2);
    EXPECT_EQ(count({QStringLiteral("--table"), QStringLiteral("config")}), 0);
    // The date is taken in UTC; all six lines written during this test must count as on or after
    // it, and none as on or after the next day.
    const QDate today = QDateTime::currentDateTimeUtc().date();
    EXPECT_EQ(count({QStringLiteral("--since"), today.toString(Qt::ISODate)}), 6);
    EXPECT_EQ(count({QStringLiteral("--since"), today.addDays(1).toString(Qt::ISODate)}), 0);
    // A value that is not an ISO date is a usage error (exit 2), not a refusal (exit 1).
    EXPECT_EQ(as(*administrator, {QStringLiteral("server-log"), QStringLiteral("--since"), QStringLiteral("yesterday")})
                  .exitCode,
              2);
    EXPECT_EQ(as(*administrator, {QStringLiteral("server-log"), QStringLiteral("--table"), QStringLiteral("zidian4")})
                  .exitCode,
              2);
}

// Re-running the set-up mends an older one and changes no row.
TEST_F(ServerRolesTest, RunningTheSetUpAgainMendsItAndChangesNoRow)
{
    {
        Database database = server->open();
        // This undoes two parts of the set-up on zidian3: its audit trigger and the editor's
        // insert right. The add-phrase below needs both to be back in order to succeed and to
        // leave a log row.
        database.execute(QStringLiteral("drop trigger tessaly_audit on zidian3"));
        database.execute(QStringLiteral("revoke insert on zidian3 from tessaly_editor"));
    }
    // Reads the dictionary rows over a new owner connection, so the two snapshots can be compared.
    const auto snapshot = [&] {
        Database database = server->open();
        return test::dictionaryRows(database);
    };
    const auto before = snapshot();
    const CliResult again = owner({QStringLiteral("server-setup")});
    ASSERT_EQ(again.exitCode, 0) << again.err.toStdString();
    EXPECT_EQ(snapshot(), before);
    // This counts the whole log. Restoring the grant and the trigger must not add a row.
    EXPECT_EQ(auditRows(), 0) << "the set-up itself changes no row";
    const CliResult phrase = as(*editor, {QStringLiteral("add-phrase"), QStringLiteral("好"), QStringLiteral("好人"),
                                          QStringLiteral("hou2")});
    EXPECT_EQ(phrase.exitCode, 0) << phrase.err.toStdString();
    // One row here shows both repairs at once: the insert was allowed, and the restored trigger
    // logged it.
    EXPECT_EQ(auditRows(), 1);
}

// Names with quotes, blanks and other letters are identifiers, a password
// with quotes and backslashes a literal; the password never travels in a
// statement, so the server's statement log never holds it.
TEST_F(ServerRolesTest, AwkwardNamesAndPasswordsWorkAndThePasswordIsNeverSent)
{
    {
        Database database = server->open();
        // From now on every statement of new sessions on this database goes to the server log,
        // which is read after the loop.
        database.execute(QStringLiteral("alter database %1 set log_statement = 'all'").arg(server->settings().remote.database));
    }
    // The password holds an apostrophe, double quotes and backslashes. The unique suffix keeps it
    // from matching anything else in a log that is shared.
    const QString password = QStringLiteral("it's a \"quoted\" \\back\\slash\\ pass-") + uniqueName({});
    // The names hold quotes, blanks, CJK text, a semicolon with an SQL comment, and accented
    // letters. Each must be quoted as a single identifier; otherwise the second name would run its
    // embedded drop role.
    const QString names[] = {
        uniqueName(QStringLiteral("O'Brien \"編輯\" ")),
        uniqueName(QStringLiteral("x\"; drop role tessaly_editor; -- ")),
        uniqueName(QStringLiteral("Ünïcode ")),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        // A new editor login under the awkward name, with the same password for all three names.
        LoginFolder* login = addLogin(QStringLiteral("editor"), name, password);
        const CliResult added = as(*login, {QStringLiteral("add-entry"), QStringLiteral("字"), QStringLiteral("--reading"),
                                            QStringLiteral("zi6"), QStringLiteral("--replace")});
        EXPECT_EQ(added.exitCode, 0) << added.err.toStdString();
        const CliResult listed = owner({QStringLiteral("server-user"), QStringLiteral("list")});
        // The list prints the name exactly as given, a tab, then the role.
        EXPECT_TRUE(listed.out.contains(name + QStringLiteral("\teditor\n"))) << listed.out.toStdString();
        // This folder is only a set of credentials with a wrong password and is never created on
        // the server; a connection with it must fail.
        LoginFolder wrong(*server, name, password + QLatin1Char('x'));
        EXPECT_EQ(as(wrong, {QStringLiteral("count")}).exitCode, 1) << "a near miss of the password gets in";
    }
    // The whole log is read, so the password may appear in no statement from any session since the
    // server began logging.
    const QString log = QString::fromUtf8(test::readFile(qEnvironmentVariable("TESSALY_TEST_PG_LOG")));
    EXPECT_FALSE(log.contains(password)) << "the password went to the server in clear";
    EXPECT_FALSE(log.contains(QStringLiteral("\\back\\slash")));

    // remove: only logins holding a role of the dictionary, the name exactly.
    EXPECT_EQ(owner({QStringLiteral("server-user"), QStringLiteral("remove"), names[0].toUpper()}).exitCode, 1);
    EXPECT_EQ(owner({QStringLiteral("server-user"), QStringLiteral("remove"), QStringLiteral("postgres")}).exitCode, 1);
    EXPECT_EQ(owner({QStringLiteral("server-user"), QStringLiteral("remove"), names[0]}).exitCode, 0);
    EXPECT_FALSE(owner({QStringLiteral("server-user"), QStringLiteral("list")}).out.contains(names[0]));
    // Removing one editor leaves the others untouched.
    EXPECT_TRUE(owner({QStringLiteral("server-user"), QStringLiteral("list")}).out.contains(editor->login));
    // A second login of the same name is refused, changing nothing.
    const QString file = QDir(server->folder()).filePath(QStringLiteral("pw.txt"));
    // The trailing newline ends the password line in the file.
    test::writeFile(file, "another\n");
    // The name already exists, so add is refused even though it asks for a different role.
    const CliResult twice = owner({QStringLiteral("server-user"), QStringLiteral("add"), editor->login,
                                   QStringLiteral("--role"), QStringLiteral("administrator"),
                                   QStringLiteral("--password-file"), file});
    EXPECT_EQ(twice.exitCode, 1);
    // The editor still cannot run administrator work, so the failed add granted nothing.
    EXPECT_EQ(as(*editor, {QStringLiteral("reset-priorities")}).exitCode, 1) << "the role stays as it was";
}

TEST_F(ServerRolesTest, ServerUserRefusesBadArguments)
{
    // Each must be a usage error, exit 2: an unknown action, an add with no --role, a role that is
    // not one of the three, a role in the wrong case, a remove with no name, and a list with an
    // extra argument.
    const QStringList bad[] = {
        {QStringLiteral("server-user"), QStringLiteral("rename"), QStringLiteral("x")},
        {QStringLiteral("server-user"), QStringLiteral("add"), QStringLiteral("x")},
        {QStringLiteral("server-user"), QStringLiteral("add"), QStringLiteral("x"), QStringLiteral("--role"),
         QStringLiteral("owner")},
        {QStringLiteral("server-user"), QStringLiteral("add"), QStringLiteral("x"), QStringLiteral("--role"),
         QStringLiteral("Editor")},
        {QStringLiteral("server-user"), QStringLiteral("remove")},
        {QStringLiteral("server-user"), QStringLiteral("list"), QStringLiteral("x")},
    };
    for (const QStringList& command : bad) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        EXPECT_EQ(owner(command).exitCode, 2);
    }
    // An empty password (an empty line typed) makes no login.
    const QString name = uniqueName(QStringLiteral("empty_"));
    // The last argument is the process's input: an empty line where the password would be typed.
    const CliResult empty = owner({QStringLiteral("server-user"), QStringLiteral("add"), name, QStringLiteral("--role"),
                                   QStringLiteral("learner")},
                                  "\n");
    EXPECT_EQ(empty.exitCode, 2) << empty.err.toStdString();
    EXPECT_FALSE(owner({QStringLiteral("server-user"), QStringLiteral("list")}).out.contains(name));
}

// Editors under different logins adding the same entry at once leave one row.
TEST_F(ServerRolesTest, EditorsAddingTheSameEntryAtOnceLeaveOneRow)
{
    // A second editor login, so the race runs between different logins as well as within one.
    LoginFolder* second = addLogin(QStringLiteral("editor"));
    for (int round = 0; round < 5; ++round) {
        // A new character each round, so no round finds the previous round's row.
        const QString character = QString(QChar(0x4E00 + round));
        std::vector<std::unique_ptr<QProcess>> running;
        // Four processes, two per login, are all started before any is waited on, so their adds
        // overlap.
        for (LoginFolder* login : {editor, second, editor, second}) {
            auto process = std::make_unique<QProcess>();
            process->start(QStringLiteral(TESSALY_CLI_PATH),
                           login->options() + QStringList{QStringLiteral("add-entry"), character,
                                                          QStringLiteral("--reading"), QStringLiteral("jat1")});
            running.push_back(std::move(process));
        }
        int added = 0;
        for (const auto& process : running) {
            // A process that is still running after 60 seconds fails the test.
            ASSERT_TRUE(process->waitForFinished(60000));
            const QString err = QString::fromUtf8(process->readAllStandardError());
            if (process->exitCode() == 0)
                ++added;
            else
                EXPECT_TRUE(err.contains(QStringLiteral("already exists")) || err.contains(QStringLiteral("刚刚被别人添加")))
                    << err.toStdString();
        }
        // Exactly one of the four processes must succeed.
        EXPECT_EQ(added, 1) << "round " << round;
        Database database = server->open();
        EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from zidian1 where xin=?"), {character}).toLongLong(), 1)
            << "round " << round;
    }
}

// Rights change while a session runs: the next write the server refuses is
// reported as refused, and nothing of it is written.
TEST_F(ServerRolesTest, ARoleTakenAwayMidSessionRefusesTheNextWriteWhole)
{
    // A Session is built directly, not through the command line, so that its connection stays open
    // while the owner changes the editor's role.
    Settings settings;
    settings.remote = editor->remote(*server);
    Session session(DataFolder(editor->dir.path()), settings);
    session.setCurrent(DatabaseKind::Remote);
    const ServerRights rights = session.rightsOn(DatabaseKind::Remote);
    EXPECT_EQ(rights.role, ServerRole::Editor);
    EXPECT_EQ(rights.login, editor->login);
    EXPECT_TRUE(rights.canEdit);
    EXPECT_FALSE(rights.canDelete);
    EXPECT_FALSE(rights.canAdminister);
    Database database = session.openCurrentDatabase();
    // This is the editor's only successful write. ConfirmOverwrite::answeredInAdvance(false) means
    // no question is asked, and it leaves one audit row.
    EXPECT_EQ(saveEntry(database, {QStringLiteral("甲"), QStringLiteral("gaap3")}, ConfirmOverwrite::answeredInAdvance(false)), SaveOutcome::Added);
    {
        Database ownerConnection = server->open();
        // quote_ident is run on the server, so that the login name can be put into the revoke and
        // grant as a safely quoted identifier.
        const QString quoted = ownerConnection.scalar(QStringLiteral("select quote_ident(?)"), {editor->login}).toString();
        // The role is changed on the owner's separate connection, while the session's connection
        // stays open.
        ownerConnection.execute(QStringLiteral("revoke tessaly_editor from %1").arg(quoted));
        ownerConnection.execute(QStringLiteral("grant tessaly_learner to %1").arg(quoted));
    }
    try {
        // The same open connection now holds only learner rights, so the server must refuse the
        // write.
        saveEntry(database, {QStringLiteral("乙"), QStringLiteral("jyut6")}, ConfirmOverwrite::answeredInAdvance(false));
        ADD_FAILURE() << "the server took the write";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.isPermissionRefused()) << error.message().toStdString();
        // The refusal must read as a refusal of rights, not as a generic database error.
        EXPECT_FALSE(errorText(error).contains(QStringLiteral("数据库错误")));
    }
    Database check = server->open();
    EXPECT_EQ(check.scalar(QStringLiteral("select count(*) from zidian1 where xin=?"), {QStringLiteral("乙")}).toLongLong(), 0);
    // Still one row for the editor: the refused save logged nothing.
    EXPECT_EQ(check.scalar(QStringLiteral("select count(*) from tessaly_audit where login=?"), {editor->login}).toLongLong(), 1);
    // A new connection reads the new role.
    session.closeConnections();
    EXPECT_EQ(session.rightsOn(DatabaseKind::Remote).role, ServerRole::Learner);
}

// Where no roles decide (the local file, a server never set up) the program
// behaves as before: the administrator password guards administrator work.
class NeverSetUpTest : public ::testing::TestWithParam<DatabaseKind> {};

// This runs once for the local file and once for a server that was never set up.
TEST_P(NeverSetUpTest, TheAdministratorPasswordStillGuards)
{
    TESSALY_REQUIRE_KIND(GetParam());
    test::TestDictionary dictionary(GetParam());
    Database database = dictionary.open();
    test::addEntry(database, QStringLiteral("好"), QStringLiteral("hou2"), 1);
    // With no roles on the database, rights are not managed and every right is granted; on the
    // server the login is postgres.
    const ServerRights rights = ServerRights::of(database);
    EXPECT_FALSE(rights.managed());
    EXPECT_TRUE(rights.canEdit && rights.canDelete && rights.canAdminister);
    if (GetParam() == DatabaseKind::Remote)
        EXPECT_EQ(rights.login, QStringLiteral("postgres"));

    const QDir folder(dictionary.folder());
    test::writeFile(folder.filePath(QStringLiteral("right.txt")), kAdministratorPassword);
    // The wrong file holds a password that is not the administrator's, so administrator work must
    // be refused.
    test::writeFile(folder.filePath(QStringLiteral("wrong.txt")), "5169471\n");
    // Each run uses the dictionary's options, then --password-file pointing into the dictionary's
    // folder, then the command.
    const auto run = [&](const QString& passwordFile, const QStringList& command) {
        return runCli(test::dictionaryOptions(dictionary)
                      + QStringList{QStringLiteral("--password-file"), folder.filePath(passwordFile)} + command);
    };
    const CliResult wrong = run(QStringLiteral("wrong.txt"), {QStringLiteral("reset-priorities")});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_TRUE(wrong.err.contains(wrongPasswordText())) << wrong.err.toStdString();
    EXPECT_EQ(test::rows(database, sql::kTestReadEntries).front().value(QStringLiteral("yx")).toInt(), 1) << "a wrong password wrote";
    EXPECT_EQ(run(QStringLiteral("right.txt"), {QStringLiteral("reset-priorities")}).exitCode, 0);
    // The wrong password file is given, yet editing still succeeds, because only administrator
    // work checks the password.
    EXPECT_EQ(run(QStringLiteral("wrong.txt"), {QStringLiteral("add-entry"), QStringLiteral("新"),
                                               QStringLiteral("--reading"), QStringLiteral("san1")})
                  .exitCode,
              0)
        << "editing asks no password, as before";
    // On a server that was never set up, server-log is refused even with the right password, and
    // the message names server-setup.
    if (GetParam() == DatabaseKind::Remote) {
        const CliResult log = run(QStringLiteral("right.txt"), {QStringLiteral("server-log")});
        EXPECT_EQ(log.exitCode, 1);
        EXPECT_TRUE(log.err.contains(QStringLiteral("server-setup"))) << log.err.toStdString();
    }
}

// The suite is instantiated for both kinds, with test::kindName naming each instance.
INSTANTIATE_TEST_SUITE_P(BothDatabases, NeverSetUpTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
