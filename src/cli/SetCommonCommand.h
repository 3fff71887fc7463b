#pragma once

#include "cli/CharacterReadingCommand.h"

namespace tessaly::cli {

// Makes one reading the common reading of its character, as the main window's
// common-reading button does for the selected slot.
class SetCommonCommand : public CharacterReadingCommand {
public:
    QString name() const override { return QStringLiteral("set-common"); }
    QString summary() const override { return QStringLiteral("make READING the common reading of CHAR"); }

protected:
    QString readingDescription() const override
    {
        return QStringLiteral("one of its readings; its first entry is marked");
    }
    int run(CliContext& context, Database& database) override;
};

} // namespace tessaly::cli
