#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Upgrades a server made with citext key columns so that its text keys compare
// as on the local file; until then every other command and the window refuse
// it. Works on the server whichever database is chosen (administrator).
class ServerUpgradeCommand : public Command {
public:
    QString name() const override { return QStringLiteral("server-upgrade"); }
    QString summary() const override
    {
        return QStringLiteral("make the server's text keys compare ignoring ASCII letter case only, as the local "
                              "file does, keeping every row (administrator; re-running changes nothing)");
    }
    int run(CliContext& context) override;
};

} // namespace tessaly::cli
