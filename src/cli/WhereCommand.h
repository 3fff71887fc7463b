#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Prints the data folder, why it is the one, and the path of every file the
// programs keep there, so a user can find, back up or remove them.
class WhereCommand : public Command {
public:
    QString name() const override { return QStringLiteral("where"); }
    QString summary() const override { return QStringLiteral("print the data folder and the path of each file"); }
    int run(CliContext& context) override;
};

} // namespace tessaly::cli
