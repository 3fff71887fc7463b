/*
 * Checks how chooseDataFolder picks the folder that holds the program's data, by building small
 * trees of folders and empty files under a temporary root and comparing the returned origin and
 * path. Each LayoutCase runs once through the parameterized test and is named after its name
 * field. The cases expect a named folder to win over any layout, a program folder whose parent
 * holds share/tessaly as a folder to be treated as installed and sent to the user data folder, and
 * the program folder to be used otherwise. Two plain tests check installedResourceFolder and
 * userDataFolder directly.
 */
#include "platform/DataFolderChoice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// A layout under a temporary folder: the folders and files named (relative
// paths; a trailing "/" makes a folder) and where the program sits in it.
struct LayoutCase {
    const char* name;
    // Entries are made in order: a name ending in "/" becomes a folder through mkpath, and any
    // other name becomes an empty file after its parent folders are made.
    QStringList made;
    // Passed to chooseDataFolder as the folder the program runs from, relative to the temporary
    // root.
    QString programFolder;
    QString namedFolder; // --data-dir, relative to the layout; empty when not given
    // The rule the choice is expected to report having followed.
    DataFolderOrigin origin;
    QString expected; // relative to the layout; "~" for the user data folder
};

class DataFolderChoiceTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DataFolderChoiceTest, ChoosesTheFolderOfTheLayout)
{
    const LayoutCase& layout = GetParam();
    // Each case gets a fresh root, so no layout sees another's folders.
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir dir(root.path());
    for (const QString& path : layout.made) {
        if (path.endsWith(QLatin1Char('/'))) {
            ASSERT_TRUE(dir.mkpath(path));
        } else {
            // Only the file's existence counts, so it is opened for writing and closed empty once
            // its folders exist.
            ASSERT_TRUE(dir.mkpath(QFileInfo(dir.filePath(path)).path()));
            QFile file(dir.filePath(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    // The user data folder is handed in rather than read from the environment, and it is never
    // created; the Installed case expects exactly this path back.
    const QString userData = dir.filePath(QStringLiteral("home/.local/share/tessaly"));
    // An empty namedFolder becomes a null QString, meaning no --data-dir; any other value is made
    // absolute under the root, even if nothing exists there.
    const DataFolderChoice choice =
        chooseDataFolder(layout.namedFolder.isEmpty() ? QString() : dir.filePath(layout.namedFolder),
                         dir.filePath(layout.programFolder), userData);
    EXPECT_EQ(choice.origin, layout.origin);
    // A "~" expectation maps to the userData path passed in above.
    EXPECT_EQ(choice.path, layout.expected == QLatin1String("~") ? userData : dir.filePath(layout.expected));
}

// The last argument turns each case's name into the test's name, so a failure names its layout,
// for example Installed.
INSTANTIATE_TEST_SUITE_P(
    Layouts, DataFolderChoiceTest,
    ::testing::Values(
        LayoutCase{"BuildFolder", {"build/src/tessaly", "build/share/"}, "build/src", "",
                   DataFolderOrigin::ProgramFolder, "build/src"},
        LayoutCase{"PortableFolder", {"portable/tessaly", "portable/zidian.mdb"}, "portable", "",
                   DataFolderOrigin::ProgramFolder, "portable"},
        LayoutCase{"Installed", {"usr/bin/tessaly", "usr/share/tessaly/schema/"}, "usr/bin", "",
                   DataFolderOrigin::UserData, "~"},
        // share/tessaly must be a folder: a file of that name is not an installation.
        LayoutCase{"ShareEntryIsAFile", {"usr/bin/tessaly", "usr/share/tessaly"}, "usr/bin", "",
                   DataFolderOrigin::ProgramFolder, "usr/bin"},
        LayoutCase{"OtherProgramsShare", {"usr/bin/tessaly", "usr/share/tessaly-old/"}, "usr/bin", "",
                   DataFolderOrigin::ProgramFolder, "usr/bin"},
        LayoutCase{"DataDirWinsWhenInstalled", {"usr/bin/tessaly", "usr/share/tessaly/", "mine/"}, "usr/bin",
                   "mine", DataFolderOrigin::Named, "mine"},
        LayoutCase{"DataDirWinsInABuild", {"build/src/tessaly", "mine/"}, "build/src", "mine",
                   DataFolderOrigin::Named, "mine"},
        // A named folder that does not exist yet is still the one used (init creates it).
        LayoutCase{"DataDirNotYetMade", {"usr/bin/tessaly", "usr/share/tessaly/"}, "usr/bin", "new/folder",
                   DataFolderOrigin::Named, "new/folder"}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(DataFolderChoice, InstalledResourcesAreFoundBesideTheBinFolder)
{
    QTemporaryDir root;
    const QDir dir(root.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("prefix/bin")));
    // Before share/tessaly exists beside prefix/bin, no resource folder is found and the result is
    // empty.
    EXPECT_TRUE(installedResourceFolder(dir.filePath(QStringLiteral("prefix/bin"))).isEmpty());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("prefix/share/tessaly")));
    EXPECT_EQ(installedResourceFolder(dir.filePath(QStringLiteral("prefix/bin"))),
              dir.filePath(QStringLiteral("prefix/share/tessaly")));
}

TEST(DataFolderChoice, UserDataFolderFollowsXdgDataHome)
{
    QTemporaryDir home;
    // The variable's earlier state is saved so that, after the check, it is restored, or unset
    // again if it was unset.
    const bool wasSet = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    EXPECT_EQ(userDataFolder(), QDir(home.path()).filePath(QStringLiteral("tessaly")));
    if (wasSet)
        qputenv("XDG_DATA_HOME", previous);
    else
        qunsetenv("XDG_DATA_HOME");
}

} // namespace
