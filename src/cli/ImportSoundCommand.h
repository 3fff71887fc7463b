/*
 * Declares the import-sound command, an administrator-only database command. Its single optional
 * DIR argument names the folder of WAV files.
 */
#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Stores every WAV file of a folder as a recording (administrator).
class ImportSoundCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("import-sound"); }
    QString summary() const override
    {
        return QStringLiteral("store every WAV file of DIR as a recording (administrator)");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("DIR"), QStringLiteral("the folder (default: the sound folder)"), false}};
    }

protected:
    // Returning true restricts this command to the administrator.
    bool needsAdministrator() const override { return true; }
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    QString folder_;
};

} // namespace tessaly::cli
