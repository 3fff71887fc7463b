/*
 * Implements server-setup, server-user and server-log, the commands that manage roles on the
 * remote database. server-setup authorises directly, installs the roles and builds the search
 * indexes. server-user and server-log check every argument first. Only then do they call
 * authorisedOnSetUpServer, which refuses a server whose rights are not managed before any
 * authorisation is tried. The two password-file option names are shared between options and run.
 * The new login's password file can be given under either name, but not under both.
 */
#include "cli/ServerRoleCommands.h"

#include "cli/CliContext.h"
#include "storage/EntrySearch.h"
#include "storage/ServerRoles.h"

#include <QDateTime>

namespace tessaly::cli {

namespace {

// Used by both options and run; run refuses a command line that gives this and the older name
// together.
const QString kPasswordFileOption = QStringLiteral("new-password-file");
const QString kOlderPasswordFileOption = QStringLiteral("password-file");

// Roles decide on the server, so these commands ask no administrator password
// there; before the set-up there are no roles to give or log to read.
bool authorisedOnSetUpServer(CliContext& context)
{
    // A server whose rights are not managed has not been set up; this returns before authorise is
    // called.
    if (!context.session().rightsOn(DatabaseKind::Remote).managed()) {
        context.err() << context.session().remoteAddress()
                      << ": the server has no roles yet; its owner runs tessaly-cli server-setup first\n";
        return false;
    }
    return context.authorise(Work::Administering, DatabaseKind::Remote, false);
}

// A date ("2026-12-01") or a time ("2026-12-01T08:30", "2026-12-01 08:30:00"), in UTC.
QDateTime sinceOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QDate date = QDate::fromString(trimmed, Qt::ISODate);
    // A plain date such as 2026-12-01 becomes midnight UTC at the start of that day.
    if (date.isValid())
        return date.startOfDay(Qt::UTC);
    // A space between date and time becomes T, so "2026-12-01 08:30:00" parses as ISO; the replace
    // works on a copy, leaving trimmed as it was.
    QDateTime time = QDateTime::fromString(QString(trimmed).replace(QLatin1Char(' '), QLatin1Char('T')), Qt::ISODate);
    if (!time.isValid())
        throw UsageError(QStringLiteral("server-log: --since takes a date or time such as 2026-12-01 or "
                                        "2026-12-01T08:30, not '%1'").arg(text));
    // A time with no zone parses as local time; setTimeSpec keeps the same clock reading and marks
    // it UTC rather than converting it.
    if (time.timeSpec() == Qt::LocalTime)
        time.setTimeSpec(Qt::UTC);
    return time;
}

} // namespace

int ServerSetupCommand::run(CliContext& context)
{
    Session& session = context.session();
    // Set-up creates the roles, so it cannot go through authorisedOnSetUpServer, which requires
    // them to exist already.
    if (!context.authorise(Work::Administering, DatabaseKind::Remote, true))
        return 1;
    Database server = session.openRemote();
    setUpServerRoles(server);
    // The roles may not build the search's indexes; their owner builds them now.
    EntrySearch(server).prepareIndexes();
    context.out() << session.remoteAddress()
                  << ": roles tessaly_learner, tessaly_editor and tessaly_administrator and the change log are "
                     "set up; no row changed\n";
    return 0;
}

QList<Argument> ServerUserCommand::arguments() const
{
    return {{QStringLiteral("ACTION"), QStringLiteral("add, remove or list")},
            {QStringLiteral("NAME"), QStringLiteral("the login (for add and remove)"), false}};
}

QList<QCommandLineOption> ServerUserCommand::options() const
{
    // The new login's password file has a name of its own, apart from the
    // global --password-file (the administrator's); the command's older
    // spelling of it still works, unlisted.
    QCommandLineOption olderSpelling(kOlderPasswordFileOption, QStringLiteral("Same as --%1.").arg(kPasswordFileOption),
                                     QStringLiteral("FILE"));
    olderSpelling.setFlags(QCommandLineOption::HiddenFromHelp);
    return {QCommandLineOption(QStringLiteral("role"), QStringLiteral("The new login's role."),
                               QStringLiteral("learner|editor|administrator")),
            QCommandLineOption(kPasswordFileOption,
                               QStringLiteral("Read the new login's password from the first line of FILE "
                                              "(the global --password-file gives the administrator's)."),
                               QStringLiteral("FILE")),
            olderSpelling};
}

int ServerUserCommand::run(CliContext& context)
{
    const QString action = context.arguments().first();
    // value(1) gives an empty string when NAME is missing, which the checks below rely on.
    const QString login = context.arguments().value(1);
    if (action != QLatin1String("add") && action != QLatin1String("remove") && action != QLatin1String("list"))
        throw UsageError(QStringLiteral("server-user: the action is add, remove or list, not '%1'").arg(action));
    // Throws when the two sides differ: list with a NAME (true against false), or add or remove
    // without one (false against true).
    if ((action == QLatin1String("list")) != login.isEmpty())
        throw UsageError(action == QLatin1String("list") ? QStringLiteral("server-user list takes no NAME")
                                                         : QStringLiteral("server-user %1 NAME").arg(action));
    if (!login.isEmpty()) {
        if (const std::optional<QString> refused = loginNameRefusal(login))
            throw UsageError(QStringLiteral("server-user %1: ").arg(action) + *refused);
    }
    if (context.hasOption(kPasswordFileOption) && context.hasOption(kOlderPasswordFileOption))
        throw UsageError(QStringLiteral("server-user: give the new login's password file once, with --%1")
                             .arg(kPasswordFileOption));
    std::optional<ServerRole> role;
    // The role is parsed only for add; remove and list never read --role.
    if (action == QLatin1String("add")) {
        role = loginRoleNamed(context.option(QStringLiteral("role")));
        if (!role)
            throw UsageError(QStringLiteral("server-user add: --role learner, editor or administrator"));
    }
    // Every usage error above is raised before this call, so a bad command line never reaches
    // authorisation.
    if (!authorisedOnSetUpServer(context))
        return 1;
    Database server = context.session().openRemote();

    if (action == QLatin1String("list")) {
        for (const ServerLogin& known : serverLogins(server))
            context.out() << known.name << '\t' << roleOptionName(known.role) << '\n';
        return 0;
    }
    if (action == QLatin1String("remove")) {
        if (!removeServerLogin(server, login)) {
            context.err() << "no login " << login << " holds a role of the dictionary; nothing removed\n";
            return 1;
        }
        context.out() << "removed login " << login << '\n';
        return 0;
    }
    // The listed name wins when given; otherwise the hidden older spelling's value is used.
    const QString passwordFile = context.hasOption(kPasswordFileOption) ? context.option(kPasswordFileOption)
                                                                         : context.option(kOlderPasswordFileOption);
    const std::optional<QString> password =
        context.readPassword(QStringLiteral("请输入新登录 %1 的密码:").arg(login), passwordFile);
    if (!password)
        throw UsageError(QStringLiteral("server-user add: no password given for the new login (no terminal to ask "
                                        "on; give it with --%1)").arg(kPasswordFileOption));
    // An empty password read from a file or the terminal is refused rather than set.
    if (password->isEmpty())
        throw UsageError(QStringLiteral("server-user add: the password is empty"));
    // role is set here: for add it was checked above and a missing one threw.
    addServerLogin(server, login, *role, *password);
    context.out() << "added login " << login << " as " << roleOptionName(*role) << '\n';
    return 0;
}

QList<QCommandLineOption> ServerLogCommand::options() const
{
    return {QCommandLineOption(QStringLiteral("since"), QStringLiteral("Only changes from this date or time on (UTC)."),
                               QStringLiteral("DATE")),
            QCommandLineOption(QStringLiteral("login"), QStringLiteral("Only this login's changes."),
                               QStringLiteral("NAME")),
            QCommandLineOption(QStringLiteral("table"), QStringLiteral("Only this table's changes."),
                               QStringLiteral("zidian1|zidian2|zidian3|config"))};
}

int ServerLogCommand::run(CliContext& context)
{
    AuditFilter filter;
    // Without --since, filter.since keeps its default.
    if (context.hasOption(QStringLiteral("since")))
        filter.since = sinceOf(context.option(QStringLiteral("since")));
    filter.login = context.option(QStringLiteral("login"));
    filter.table = context.option(QStringLiteral("table"));
    const QStringList tables{QStringLiteral("zidian1"), QStringLiteral("zidian2"), QStringLiteral("zidian3"),
                             QStringLiteral("config")};
    // Only a given --table is checked against the four names.
    if (context.hasOption(QStringLiteral("table")) && !tables.contains(filter.table))
        throw UsageError(QStringLiteral("server-log: no table '%1' (zidian1, zidian2, zidian3, config)").arg(filter.table));
    if (!authorisedOnSetUpServer(context))
        return 1;
    Database server = context.session().openRemote();
    for (const AuditEntry& entry : auditLog(server, filter)) {
        context.out() << entry.at << '\t' << entry.login << '\t' << entry.action << '\t' << entry.table << '\t'
                      << (entry.rowId ? QString::number(*entry.rowId) : QString()) << '\t' << entry.oldValues << '\t'
                      << entry.newValues << '\n';
    }
    return 0;
}

} // namespace tessaly::cli
