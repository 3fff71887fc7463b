#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Copies the dictionary tables between the server and the local file without
// questions, for scheduled copies. Local to remote needs the administrator.
class SyncCommand : public Command {
public:
    QString name() const override { return QStringLiteral("sync"); }
    QString summary() const override
    {
        return QStringLiteral("copy the tables local-to-remote (administrator) or remote-to-local");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("DIRECTION"), QStringLiteral("local-to-remote or remote-to-local")}};
    }
    QList<QCommandLineOption> options() const override;
    int run(CliContext& context) override;
};

} // namespace tessaly::cli
