#include "support/CliRunner.h"
#include "support/OpenDataFixture.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

QStringList folderOptions(const QString& folder) { return {QStringLiteral("--data-dir"), folder}; }

TEST(InitFromOpenData, BuildsALocalDictionaryThatLooksUp)
{
    test::OpenDataFixture data;
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("新词典"));
    const auto init = runCli(folderOptions(folder) << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_TRUE(init.out.endsWith(QStringLiteral("zidian.mdb: dictionary created from open data\n")))
        << init.out.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("127001.txt"))));

    const auto lookup = runCli(folderOptions(folder) << QStringLiteral("lookup") << QStringLiteral("行"));
    ASSERT_EQ(lookup.exitCode, 0) << lookup.err.toStdString();
    EXPECT_TRUE(lookup.out.contains(QStringLiteral("hong4"))) << lookup.out.toStdString();
    EXPECT_TRUE(lookup.out.contains(QStringLiteral("go; walk"))) << lookup.out.toStdString();

    // A second run never replaces the dictionary.
    const auto again = runCli(folderOptions(folder) << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already exists"))) << again.err.toStdString();
}

TEST(InitFromOpenData, RefusesWhatItCannotDo)
{
    test::OpenDataFixture data(/*withHanDatabase=*/false);
    QTemporaryDir dir;
    // Without the Han database it still builds, and says what is missing.
    const auto partial = runCli(folderOptions(dir.path()) << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    ASSERT_EQ(partial.exitCode, 0) << partial.err.toStdString();
    EXPECT_TRUE(partial.err.contains(QStringLiteral("unicode-data"))) << partial.err.toStdString();

    QTemporaryDir second;
    const auto remote = runCli(folderOptions(second.path())
                               << QStringLiteral("--remote") << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    EXPECT_EQ(remote.exitCode, 2) << remote.err.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(second.path()).filePath(QStringLiteral("zidian.mdb"))));

    QFile::remove(QDir(data.rimeFolder()).filePath(QStringLiteral("jyut6ping3.chars.dict.yaml")));
    const auto noLexicon = runCli(folderOptions(second.path()) << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    EXPECT_EQ(noLexicon.exitCode, 1);
    EXPECT_TRUE(noLexicon.err.contains(QStringLiteral("sudo apt-get install rime-data-jyut6ping3")))
        << noLexicon.err.toStdString();
    EXPECT_TRUE(QDir(second.path()).entryList(QDir::Files).isEmpty());
}

TEST(Where, NamesTheFolderAndEveryFile)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    test::writeFile(folder.filePath(QStringLiteral("zidian.mdb")), "");
    const auto where = runCli(folderOptions(dir.path()) << QStringLiteral("where"));
    ASSERT_EQ(where.exitCode, 0) << where.err.toStdString();
    const QStringList lines = where.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 8) << where.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("folder: %1 (named by --data-dir)").arg(folder.absolutePath()));
    EXPECT_EQ(lines[1], QStringLiteral("dictionary: %1").arg(folder.filePath(QStringLiteral("zidian.mdb"))));
    EXPECT_EQ(lines[2], QStringLiteral("settings: %1 (not there yet)").arg(folder.filePath(QStringLiteral("tessaly.ini"))));
    EXPECT_EQ(lines[7], QStringLiteral("sentence clips: %1 (not there yet)").arg(folder.filePath(QStringLiteral("sentence"))));
}

} // namespace
