#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Makes one reading the common reading of its character, as the main window's
// common-reading button does for the selected slot.
class SetCommonCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("set-common"); }
    QString summary() const override { return QStringLiteral("make READING the common reading of CHAR"); }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("CHAR"), QStringLiteral("the character; only the first of a longer text")},
                {QStringLiteral("READING"), QStringLiteral("one of its readings; its first entry is marked")}};
    }

protected:
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    QString character_;
};

} // namespace tessaly::cli
