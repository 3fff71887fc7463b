#include "cli/ImportUnihanCommand.h"

#include "cli/CliContext.h"

namespace tessaly::cli {

bool ImportUnihanCommand::check(CliContext& context)
{
    // Every file is read before the database is touched, so a bad file
    // leaves the table as it was.
    const QString folder = context.arguments().value(0, QStringLiteral("/usr/share/unicode"));
    ProgressLine line = context.outProgressLine();
    if (line.watched())
        line.show(QStringLiteral("reading %1").arg(folder));
    try {
        han_ = readHanDatabase(folder.isEmpty() ? QStringLiteral(".") : folder);
    } catch (const HanDatabaseError&) {
        line.erase();
        throw;
    }
    line.erase();
    return true;
}

int ImportUnihanCommand::run(CliContext& context, Database& database)
{
    ProgressLine line = context.outProgressLine();
    const HanCharacterProgress progress = line.rowsWritten();
    HanImportReport report;
    try {
        report = importHanDatabase(database, han_, progress);
    } catch (const DatabaseError&) {
        line.erase();
        throw;
    }
    line.erase();
    context.printText(report.text());
    return 0;
}

} // namespace tessaly::cli
