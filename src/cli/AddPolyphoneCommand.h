#pragma once

#include "cli/CharacterReadingCommand.h"

namespace tessaly::cli {

// Adds a reading to a character by copying its first entry, as the main
// window's polyphone command does.
class AddPolyphoneCommand : public CharacterReadingCommand {
public:
    QString name() const override { return QStringLiteral("add-polyphone"); }
    QString summary() const override
    {
        return QStringLiteral("add READING to CHAR, copying the texts of CHAR's first entry");
    }

protected:
    QString readingDescription() const override
    {
        return QStringLiteral("the new reading, at least 2 characters, such as AI3");
    }
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;
};

} // namespace tessaly::cli
