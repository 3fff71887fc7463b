/*
 * Stores the recordings of a folder. It takes at most one argument and defaults to the session's
 * sound folder. A named path that is not a directory is refused. After the gate, it opens the
 * current database and prints the report of importRecordings. A RecordingImportError goes to
 * standard error, with CRLF turned into LF, and the command exits 1.
 */
#include "audio/RecordingImport.h"
#include "audio/SentenceReader.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"

#include <QFileInfo>

namespace tessaly::cli {

int importSoundCommand(CliContext& context)
{
    if (context.arguments().size() > 1)
        throw UsageError{QStringLiteral("import-sound takes at most one folder")};
    const QString folder = context.arguments().isEmpty()
                               ? context.session().folder().filePath(SentenceReader::soundFolderName())
                               : context.arguments().first();
    // A mistyped folder must not pass for an empty one.
    if (!context.arguments().isEmpty() && !QFileInfo(folder).isDir())
        throw UsageError{QStringLiteral("no such folder: %1").arg(folder)};
    // A false gate ends the command with status 1 before any database is opened.
    if (!context.passGate())
        return 1;
    Database database = context.session().openCurrentDatabase();
    RecordingImportReport report;
    try {
        report = importRecordings(database, folder);
    } catch (const RecordingImportError& error) {
        context.err() << "tessaly-cli: " << QString(error.message()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                      << '\n';
        return 1;
    }
    context.printText(report.text());
    return 0;
}

} // namespace tessaly::cli
