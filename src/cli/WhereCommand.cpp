/*
 * Prints where the command-line program keeps its data: the folder and how it was chosen, then one
 * line for each file or subfolder, with a note when it does not exist yet.
 */
#include "cli/WhereCommand.h"

#include "cli/CliContext.h"

#include <QFileInfo>

namespace tessaly::cli {

namespace {

QString originText(DataFolderOrigin origin)
{
    switch (origin) {
    case DataFolderOrigin::Named:
        return QStringLiteral("named by --data-dir");
    case DataFolderOrigin::ProgramFolder:
        return QStringLiteral("the program's own folder");
    case DataFolderOrigin::UserData:
        return QStringLiteral("the user's data folder of the installed program");
    }
    // Reached only when the origin holds a value outside the enum; the reason printed is then
    // empty.
    return {};
}

} // namespace

int WhereCommand::run(CliContext& context)
{
    const DataFolder& folder = context.session().folder();
    QTextStream& out = context.out();
    out << "folder: " << folder.path() << " (" << originText(context.folderOrigin()) << ")\n";
    const QList<std::pair<QString, QString>> files{
        {QStringLiteral("dictionary"), folder.localDatabasePath()},
        {QStringLiteral("settings"), folder.settingsPath()},
        {QStringLiteral("learner file"), folder.userFilePath()},
        {QStringLiteral("local marker"), folder.filePath(DataFolder::markerName())},
        {QStringLiteral("scratch clip"), folder.scratchClipPath()},
        {QStringLiteral("sound folder"), folder.soundFolder()},
        {QStringLiteral("sentence clips"), folder.sentenceClipFolder()},
    };
    // Existence is checked for each path as it is printed, so a fresh folder still lists every
    // entry, marked as not there yet, rather than leaving it out.
    for (const auto& [what, path] : files)
        out << what << ": " << path << (QFileInfo::exists(path) ? "" : " (not there yet)") << '\n';
    return 0;
}

} // namespace tessaly::cli
