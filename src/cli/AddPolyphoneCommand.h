#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Adds a reading to a character by copying its first entry, as the main
// window's polyphone command does.
class AddPolyphoneCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("add-polyphone"); }
    QString summary() const override
    {
        return QStringLiteral("add READING to CHAR, copying the texts of CHAR's first entry");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("CHAR"), QStringLiteral("the character; only the first of a longer text")},
                {QStringLiteral("READING"), QStringLiteral("the new reading, at least 2 characters, such as AI3")}};
    }

protected:
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    QString character_;
};

} // namespace tessaly::cli
