#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Creates an empty dictionary in the chosen database (the local file is
// created), or with --from-open-data a local one built from the open data
// installed on this machine.
class InitCommand : public Command {
public:
    QString name() const override { return QStringLiteral("init"); }
    QString summary() const override
    {
        return QStringLiteral("create an empty dictionary in the chosen database, or with --from-open-data "
                              "a local one from the open data installed here");
    }
    QList<QCommandLineOption> options() const override;
    int run(CliContext& context) override;
};

} // namespace tessaly::cli
