#include "cli/ImportRimeCommand.h"

#include "cli/CliContext.h"
#include "editing/RimeImport.h"

#include <unistd.h>

namespace tessaly::cli {

bool ImportRimeCommand::check(CliContext& context)
{
    // Both files are read before the database is touched, so a wrong file
    // refuses the whole import rather than half of it.
    const QStringList& arguments = context.arguments();
    charactersPath_ = arguments.value(0);
    wordsPath_ = arguments.value(1);
    characters_ = readRimeDictionary(charactersPath_);
    if (!wordsPath_.isEmpty())
        words_ = readRimeDictionary(wordsPath_);
    return true;
}

int ImportRimeCommand::run(CliContext& context, Database& database)
{
    RimeImportProgress progress;
    // A progress line only where a person watches; redirected output stays clean.
    const bool terminal = isatty(STDOUT_FILENO);
    if (terminal) {
        progress = [&context](qint64 written, qint64 total) {
            context.out() << QStringLiteral("\rwriting rows: %1 of %2").arg(written).arg(total) << Qt::flush;
        };
    }
    const RimeImportReport report =
        importRime(database, characters_, charactersPath_, words_, wordsPath_, progress);
    if (terminal)
        context.out() << "\r\033[K";
    context.printText(report.text());
    return 0;
}

} // namespace tessaly::cli
