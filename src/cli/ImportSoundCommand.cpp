#include "audio/RecordingImport.h"
#include "cli/CliContext.h"
#include "cli/Commands.h"

namespace tessaly::cli {

int importSoundCommand(CliContext& context)
{
    if (context.arguments().size() > 1)
        throw UsageError{QStringLiteral("import-sound takes at most one folder")};
    const QString folder = context.arguments().isEmpty() ? context.session().folder().filePath(QStringLiteral("sound"))
                                                         : context.arguments().first();
    if (!context.passGate())
        return 1;
    Database database = context.session().openCurrentDatabase();
    RecordingImportReport report;
    try {
        report = importRecordings(database, folder);
    } catch (const RecordingImportError& error) {
        context.err() << "tessaly-cli: " << error.message() << '\n';
        return 1;
    }
    context.out() << report.text().replace(QStringLiteral("\r\n"), QStringLiteral("\n")) << '\n';
    return 0;
}

} // namespace tessaly::cli
