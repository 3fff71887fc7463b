#pragma once

#include "cli/Command.h"

namespace tessaly::cli {

// Prints the row counts of the two main tables.
class CountCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("count"); }
    QString summary() const override { return QStringLiteral("print the row counts of zidian1 and zidian2"); }

protected:
    int run(CliContext& context, Database& database) override;
};

} // namespace tessaly::cli
