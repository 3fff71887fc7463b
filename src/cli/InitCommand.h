#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Creates an empty dictionary in the chosen database (the local file is created).
class InitCommand : public Command {
public:
    QString name() const override { return QStringLiteral("init"); }
    QString summary() const override { return QStringLiteral("create an empty dictionary in the chosen database"); }
    int run(CliContext& context) override;
};

} // namespace tessaly::cli
