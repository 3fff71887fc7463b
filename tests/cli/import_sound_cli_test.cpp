/*
 * Runs the tessaly-cli import-sound command against a test dictionary, once for each database
 * kind, and checks the summary it prints, its exit code and which readings end up stored as
 * recordings. prepare builds the shared options, with --password-file pointing at a file in the
 * dictionary folder. importSound rewrites that file before each run, so each call can use its own
 * password, then adds the command and an optional folder argument. storedReadings opens the
 * database again after the CLI process has exited and returns the yin column of every recording
 * row.
 */
#include "support/TestStatements.h"
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"

#include <QDir>
#include <QSettings>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

class ImportSoundCliTest : public test::DictionaryTest {
protected:
    void prepare() override
    {
        const QDir folder(dictionary->folder());
        // The options name a fixed path for the password file; the file is only written later, by
        // importSound.
        arguments_ = test::dictionaryOptions(*dictionary)
                     << QStringLiteral("--password-file") << folder.filePath(QStringLiteral("password.txt"));
    }

    test::CliResult importSound(const QString& password, const QStringList& folder = {})
    {
        // The password is written with a trailing newline, the way a line read from a file ends.
        test::writeFile(QDir(dictionary->folder()).filePath(QStringLiteral("password.txt")), password.toUtf8() + '\n');
        return runCli(arguments_ + QStringList{QStringLiteral("import-sound")} + folder);
    }

    QStringList storedReadings()
    {
        // A fresh connection is opened for each check, so the rows read back are the ones the
        // separate CLI process wrote.
        Database database = dictionary->open();
        QStringList readings;
        for (const test::Row& row : test::rows(database, sql::kAllReadings))
            readings << row.value(QStringLiteral("yin")).toString();
        return readings;
    }

    void addFile(const QString& path, const QByteArray& bytes)
    {
        test::writeFile(QDir(dictionary->folder()).filePath(path), bytes);
    }

    QStringList arguments_;
};

TEST_P(ImportSoundCliTest, ImportsTheSoundFolderAndPrintsTheFinalText)
{
    addFile(QStringLiteral("sound/ka5.wav"), test::toneWav());
    addFile(QStringLiteral("sound/1.wav"), test::toneWav());
    // With no folder argument the command searches the dictionary's sound folder. Three files are
    // found but only ka5.wav is imported: 1.wav gives no row, and junk.wav is named as unreadable.
    addFile(QStringLiteral("sound/junk.wav"), QByteArrayLiteral("not a recording"));

    const test::CliResult result = importSound(QStringLiteral("5169470"));

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("共搜索文件3个，成功处理wav格式录音1个\n不是可读的音频，未导入：junk.wav\n"));
    EXPECT_EQ(storedReadings(), QStringList{QStringLiteral("ka5")});
}

TEST_P(ImportSoundCliTest, ImportsTheFolderNamed)
{
    addFile(QStringLiteral("elsewhere/ka6.wav"), test::toneWav());
    addFile(QStringLiteral("sound/ka5.wav"), test::toneWav());

    // Naming a folder replaces the default one. Only the file in elsewhere is counted, and
    // sound/ka5.wav is not imported.
    const test::CliResult result =
        importSound(QStringLiteral("5169470"), {QDir(dictionary->folder()).filePath(QStringLiteral("elsewhere"))});

    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("共搜索文件1个，成功处理wav格式录音1个\n"));
    EXPECT_EQ(storedReadings(), QStringList{QStringLiteral("ka6")});
}

TEST_P(ImportSoundCliTest, WrongPasswordImportsNothing)
{
    addFile(QStringLiteral("sound/ka5.wav"), test::toneWav());

    // One digit short of the password the other tests accept.
    const test::CliResult result = importSound(QStringLiteral("516947"));

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("密码错误！"))) << result.err.toStdString();
    EXPECT_TRUE(result.out.isEmpty());
    EXPECT_TRUE(storedReadings().isEmpty());
}

TEST_P(ImportSoundCliTest, FolderArgumentsThatCannotBeImportedAreUsageErrors)
{
    // Two folder arguments are a usage error, exit code 2.
    EXPECT_EQ(importSound(QStringLiteral("5169470"), {QStringLiteral("a"), QStringLiteral("b")}).exitCode, 2);
    // A mistyped folder is not reported as an empty one.
    const test::CliResult missing = importSound(QStringLiteral("5169470"), {QStringLiteral("/no/such/folder")});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.out.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, ImportSoundCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
