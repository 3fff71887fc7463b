#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// The commands of a shared server where each person logs in as themselves.
// Each works on the server (at --remote's address or tessaly.ini's),
// whichever database is chosen.

// Creates the three roles, their grants and the change log (run once by the
// tables' owner; re-running brings an older set-up up to date, changing no row).
class ServerSetupCommand : public Command {
public:
    QString name() const override { return QStringLiteral("server-setup"); }
    QString summary() const override
    {
        return QStringLiteral("give the server the roles tessaly_learner, tessaly_editor and tessaly_administrator "
                              "and a log of every change (the tables' owner; re-running changes no row)");
    }
    int run(CliContext& context) override;
};

// Adds, removes and lists the logins holding one of the three roles.
class ServerUserCommand : public Command {
public:
    QString name() const override { return QStringLiteral("server-user"); }
    QString summary() const override
    {
        return QStringLiteral("add NAME --role learner|editor|administrator, remove NAME, or list the server's "
                              "logins (the password asked on the terminal or read from --new-password-file)");
    }
    QList<Argument> arguments() const override;
    QList<QCommandLineOption> options() const override;
    int run(CliContext& context) override;
};

// Prints the server's log of changes (administrators).
class ServerLogCommand : public Command {
public:
    QString name() const override { return QStringLiteral("server-log"); }
    QString summary() const override
    {
        return QStringLiteral("print the server's log of changes, oldest first: time (UTC), login, action, table, "
                              "row id, old and new values (administrators)");
    }
    QList<QCommandLineOption> options() const override;
    int run(CliContext& context) override;
};

} // namespace tessaly::cli
