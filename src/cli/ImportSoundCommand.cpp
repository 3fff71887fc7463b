#include "cli/ImportSoundCommand.h"

#include "audio/RecordingImport.h"
#include "cli/CliContext.h"

#include <QFileInfo>

namespace tessaly::cli {

bool ImportSoundCommand::check(CliContext& context)
{
    const QStringList& arguments = context.arguments();
    folder_ = arguments.isEmpty() ? context.session().folder().soundFolder() : arguments.first();
    // A mistyped folder must not pass for an empty one.
    if (!arguments.isEmpty() && !QFileInfo(folder_).isDir())
        throw UsageError(QStringLiteral("no such folder: %1").arg(folder_));
    return true;
}

int ImportSoundCommand::run(CliContext& context, Database& database)
{
    context.printText(importRecordings(database, folder_).text());
    return 0;
}

} // namespace tessaly::cli
