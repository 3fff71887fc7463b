#include "cli/ImportRimeCommand.h"

#include "cli/CliContext.h"
#include "editing/RimeImport.h"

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
    ProgressLine line = context.outProgressLine();
    const RimeImportProgress progress = line.rowsWritten();
    const RimeImportReport report = line.erasedAfter(
        [&] {
            return importRime(database, characters_, charactersPath_, words_, wordsPath_, progress,
                              context.session().settings().dictionaryScript);
        });
    context.printText(report.text());
    return 0;
}

} // namespace tessaly::cli
