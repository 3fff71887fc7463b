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
    han_ = line.erasedAfter([&] { return readHanDatabase(folder.isEmpty() ? QStringLiteral(".") : folder); });
    return true;
}

int ImportUnihanCommand::run(CliContext& context, Database& database)
{
    ProgressLine line = context.outProgressLine();
    const HanCharacterProgress progress = line.rowsWritten();
    const HanImportReport report = line.erasedAfter([&] { return importHanDatabase(database, han_, progress); });
    context.printText(report.text());
    return 0;
}

} // namespace tessaly::cli
