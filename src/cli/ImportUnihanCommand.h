#pragma once

#include "cli/Command.h"
#include "editing/HanDatabase.h"

namespace tessaly::cli {

// Puts the per-character data of Unicode's Han database (English
// definitions, Mandarin readings, radicals and strokes, variants) in place of
// the table's.
class ImportUnihanCommand : public DatabaseCommand {
public:
    QString name() const override { return QStringLiteral("import-unihan"); }
    QString summary() const override
    {
        return QStringLiteral("replace the definitions, Mandarin readings, radicals and variants from Unicode's Han database");
    }
    QList<Argument> arguments() const override
    {
        return {{QStringLiteral("DIR"),
                 QStringLiteral("the folder of Unihan_*.txt or Unihan_*.txt.bz2 (default: /usr/share/unicode)"), false}};
    }

protected:
    Work work() const override { return Work::Administering; }
    bool check(CliContext& context) override;
    int run(CliContext& context, Database& database) override;

private:
    HanDatabase han_;
};

} // namespace tessaly::cli
