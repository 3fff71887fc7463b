#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Stores a synthetic recording for every reading without one that decodes (administrator).
class SynthesiseMissingCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("synthesise-missing"); }
    QString summary() const override
    {
        return QStringLiteral("store a recording spoken by the synthetic voice for every reading without one "
                              "that decodes (administrator)");
    }

protected:
    bool needsAdministrator() const override { return true; }
    int run(CliContext& context, Database& database) override;
};

} // namespace tessaly::cli
