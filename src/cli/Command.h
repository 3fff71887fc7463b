#pragma once

#include "base/Error.h"
#include "session/Session.h"

#include <QCommandLineOption>
#include <QList>
#include <QString>

namespace tessaly {
class Database;
}

namespace tessaly::cli {

class CliContext;

// A command line the tool cannot run as given: printed as one line, exit code 2.
class UsageError : public Error {
public:
    using Error::Error;
};

// A positional argument of a command, as its help shows it.
struct Argument {
    QString name;        // "CHAR"
    QString description;
    bool required = true;
};

// One command of the tool. It declares its own positional arguments and
// options; the command line refuses anything else and prints the command's
// own help for --help.
class Command {
public:
    virtual ~Command() = default;

    virtual QString name() const = 0;
    virtual QString summary() const = 0;
    virtual QList<Argument> arguments() const { return {}; }
    virtual QList<QCommandLineOption> options() const { return {}; }

    // Runs the command with its arguments parsed; gives the exit code (0 done,
    // 1 refused or failed). Throws UsageError, or any Error for a failure.
    virtual int run(CliContext& context) = 0;
};

// A command that works on the chosen database: it checks its arguments, asks
// for the administrator password when it needs one, then opens the database
// once for the whole command.
class DatabaseCommand : public Command {
public:
    int run(CliContext& context) final;

protected:
    // Whether the administrator password guards it where roles do not decide.
    virtual bool needsAdministrator() const { return false; }
    // What it does, for the rights a server set up with roles asks of the login.
    virtual Work work() const { return needsAdministrator() ? Work::Administering : Work::Reading; }
    // Checks what the database is not needed for (throws UsageError); false
    // when there is nothing to do.
    virtual bool check(CliContext&) { return true; }
    virtual int run(CliContext& context, Database& database) = 0;
};

} // namespace tessaly::cli
