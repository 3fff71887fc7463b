#pragma once

#include "platform/DataFolder.h"

#include <QString>

namespace tessaly {

// Why the program keeps its files where it does.
enum class DataFolderOrigin {
    Named,         // --data-dir
    ProgramFolder, // run from a build or portable folder
    UserData,      // installed: the user's own data folder
};

struct DataFolderChoice {
    QString path;
    DataFolderOrigin origin = DataFolderOrigin::ProgramFolder;
};

// The folder named by --data-dir wins. Otherwise an installed program (one with
// share/tessaly beside its bin folder) cannot write beside itself, so it keeps
// its files in `userDataFolder`; a program run from its build or a portable
// folder keeps them beside itself as it always has.
DataFolderChoice chooseDataFolder(const QString& namedFolder, const QString& programFolder,
                                  const QString& userDataFolder);

// The installed program's resources (schema files, demo data), or empty when
// the program is not installed.
QString installedResourceFolder(const QString& programFolder);

// The user's data folder of both programs: the same for the window and the
// command line whatever their application names.
QString userDataFolder();

// The choice for the running program (needs a QCoreApplication); an installed
// program's user data folder is created here, on first use.
DataFolderChoice chooseRunningDataFolder(const QString& namedFolder);

// How the help texts describe the default.
QString defaultDataFolderHelp();

} // namespace tessaly
