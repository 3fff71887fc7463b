#pragma once

#include "cli/Command.h"
#include "cli/RomanisationOption.h"

namespace tessaly::cli {

// Prints the reading slots and the entry text of a character, as the main window shows them.
class LookupCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("lookup"); }
    QString summary() const override
    {
        return QStringLiteral("print the reading slots and the entry text of a character");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("CHAR"), QStringLiteral("the character; only the first of a longer text")}};
    }

    QList<QCommandLineOption> options() const override
    {
        return {QCommandLineOption(QStringLiteral("all"),
                                   QStringLiteral("Print the entry text of every reading, in slot order.")),
                romanisationOption()};
    }

protected:
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;
};

} // namespace tessaly::cli
