/*
 * Decides where the program's files live. A folder named with --data-dir comes first. Next comes
 * the user's data folder, for an installed program with share/tessaly next to its bin folder.
 * Otherwise the program's own folder is used. Only the running choice touches the disk, and it
 * creates the user data folder when that is the one chosen.
 */
#include "platform/DataFolderChoice.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessaly {

QString installedResourceFolder(const QString& programFolder)
{
    // The path is relative to the program folder. For example, /usr/bin gives /usr/share/tessaly
    // after cleanPath. The result is empty when that directory does not exist.
    const QString resources = QDir(programFolder).absoluteFilePath(QStringLiteral("../share/tessaly"));
    return QFileInfo(resources).isDir() ? QDir::cleanPath(resources) : QString();
}

DataFolderChoice chooseDataFolder(const QString& namedFolder, const QString& programFolder,
                                  const QString& userDataFolder)
{
    // Any non-empty named folder wins, even one that does not exist yet. A relative name is
    // resolved against the current directory.
    if (!namedFolder.isEmpty())
        return {QDir(namedFolder).absolutePath(), DataFolderOrigin::Named};
    if (!installedResourceFolder(programFolder).isEmpty())
        return {QDir(userDataFolder).absolutePath(), DataFolderOrigin::UserData};
    return {QDir(programFolder).absolutePath(), DataFolderOrigin::ProgramFolder};
}

QString userDataFolder()
{
    // What AppDataLocation gives for an application named "tessaly"; named
    // here so the window and tessaly-cli share one folder.
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .absoluteFilePath(QStringLiteral("tessaly"));
}

DataFolderChoice chooseRunningDataFolder(const QString& namedFolder)
{
    DataFolderChoice choice = chooseDataFolder(namedFolder, QCoreApplication::applicationDirPath(), userDataFolder());
    // Only the user data folder is created here. A named folder or the program's folder is used as
    // it is.
    if (choice.origin == DataFolderOrigin::UserData)
        QDir().mkpath(choice.path);
    return choice;
}

QString defaultDataFolderHelp()
{
    return QStringLiteral("default: the program's folder; when installed, the user's data folder "
                          "$XDG_DATA_HOME/tessaly, usually ~/.local/share/tessaly");
}

} // namespace tessaly
