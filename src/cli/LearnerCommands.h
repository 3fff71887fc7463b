#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Prints the history of lookups and readings played, newest first, or clears it.
class HistoryCommand : public Command {
public:
    QString name() const override { return QStringLiteral("history"); }
    QString summary() const override { return QStringLiteral("print (or clear) the history of lookups and readings played"); }
    QList<QCommandLineOption> options() const override;
    int run(CliContext& context) override;
};

// The learner's word lists: list them, show, add, remove, delete, export, import.
class ListCommand : public Command {
public:
    QString name() const override { return QStringLiteral("list"); }
    QString summary() const override
    {
        return QStringLiteral("the word lists: list | show NAME | add NAME CHAR | remove NAME CHAR | delete NAME | "
                              "export NAME (--anki DIR | --csv FILE) | import NAME FILE");
    }
    QList<Argument> arguments() const override;
    QList<QCommandLineOption> options() const override;
    int run(CliContext& context) override;
};

} // namespace tessaly::cli
