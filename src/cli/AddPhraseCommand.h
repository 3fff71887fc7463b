#pragma once

#include "cli/CharacterReadingCommand.h"

namespace tessaly::cli {

// Saves a phrase rule as the phrase rules window does: the reading a
// character takes inside a phrase, replacing that phrase's earlier rule.
class AddPhraseCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("add-phrase"); }
    QString summary() const override
    {
        return QStringLiteral("save the READING that CHAR takes inside PHRASE (replacing an earlier one)");
    }
    QList<Argument> arguments() const override
    {
        return {CharacterReadingCommand::characterArgument(),
                {QStringLiteral("PHRASE"),
                 QStringLiteral("2 to 6 characters containing CHAR; cut to 6, apostrophes and double quotes removed")},
                {QStringLiteral("READING"), QStringLiteral("the reading, such as xu3")}};
    }

protected:
    Work work() const override { return Work::Editing; }
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    QString character_;
    QString phrase_;
};

} // namespace tessaly::cli
