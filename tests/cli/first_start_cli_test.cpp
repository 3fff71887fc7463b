/*
 * Checks the first-start commands against temporary data folders. init --from-open-data builds a
 * local zidian.mdb from the Rime lexicon and Han database folders that OpenDataFixture provides,
 * and where lists the data folder and its files. One test builds the same data twice: once by init
 * alone, and once by init, import-unihan and import-rime run as separate steps. It requires
 * identical phrase rules from both. The others check that a second init refuses to overwrite, that
 * a missing Han database only warns, and that --remote, a missing lexicon file or a variable
 * naming an absent folder builds nothing.
 */
#include "storage/Database.h"
#include "storage/PhraseRuleTable.h"
#include "support/CliRunner.h"
#include "support/OpenDataFixture.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QTemporaryDir>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// Global options that make folder the tool's data directory.
QStringList folderOptions(const QString& folder) { return {QStringLiteral("--data-dir"), folder}; }

TEST(InitFromOpenData, BuildsALocalDictionaryThatLooksUp)
{
    test::OpenDataFixture data;
    QTemporaryDir dir;
    // A subfolder that does not exist yet and has a non-ASCII name; init has to create it, since
    // the checks below find files in it.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("新词典"));
    const auto init = runCli(folderOptions(folder) << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();
    EXPECT_TRUE(init.out.endsWith(QStringLiteral("zidian.mdb：已用开放数据建立词典\n"))) << init.out.toStdString();
    // The summary counts what the import added from the fixture's data.
    EXPECT_TRUE(init.out.contains(QStringLiteral("加入字条 4 个、读音 4 个、词组规则"))) << init.out.toStdString();
    // init also leaves 127001.txt in the data folder.
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("127001.txt"))));

    const auto lookup = runCli(folderOptions(folder) << QStringLiteral("lookup") << QStringLiteral("行"));
    ASSERT_EQ(lookup.exitCode, 0) << lookup.err.toStdString();
    // The lookup must show both a reading and the English definition text.
    EXPECT_TRUE(lookup.out.contains(QStringLiteral("hong4"))) << lookup.out.toStdString();
    EXPECT_TRUE(lookup.out.contains(QStringLiteral("go; walk"))) << lookup.out.toStdString();

    // A second run never replaces the dictionary.
    const auto again = runCli(folderOptions(folder) << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    // Exit code 1, with a message that zidian.mdb already exists.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("zidian.mdb 已经存在"))) << again.err.toStdString();
}

// The rules of each phrase in id order, ids aside.
QStringList phraseRulesOf(const QString& folder)
{
    // Opens the dictionary file directly as a local database; absent fields become empty strings,
    // so every rule yields one line.
    Database database = Database::openLocal(QDir(folder).filePath(QStringLiteral("zidian.mdb")));
    QStringList rules;
    for (const PhraseRuleRow& rule : PhraseRuleTable(database).all())
        rules << rule.character.value_or(QString()) + u' ' + rule.phrase.value_or(QString()) + u' '
                     + rule.reading.value_or(QString());
    return rules;
}

// The first start builds the dictionary the start-from-rime script builds
// with the same data: the Han database before the lexicon, so the words'
// variant forms get their rules too.
TEST(InitFromOpenData, GivesThePhraseRulesOfTheImportsRunOneAfterTheOther)
{
    test::OpenDataFixture data;
    // 银 an entry too, so the variant form 行银 of the word 行銀 is one the reader meets.
    const QDir rime(data.rimeFolder());
    // A Rime header written ahead of the entries of both lexicon files, which are rewritten in the
    // fixture's Rime folder.
    const QByteArray header = "---\nname: jyut6ping3\nversion: \"1\"\nsort: by_weight\n...\n";
    test::writeFile(rime.filePath(QStringLiteral("jyut6ping3.chars.dict.yaml")),
                    header + "行\thang4\t5%\n行\thong4\t8%\n銀\tngan4\n银\tngan4\n人\tjan4\n");
    test::writeFile(rime.filePath(QStringLiteral("jyut6ping3.words.dict.yaml")),
                    header + "銀行\tngan4 hong4\n行人\thang4 jan4\n行銀\thang4 ngan4\n");
    QTemporaryDir dir;
    const QString byImports = QDir(dir.path()).filePath(QStringLiteral("imports"));
    const QString byInit = QDir(dir.path()).filePath(QStringLiteral("init"));
    // The step-by-step build: init, then import-unihan, then import-rime with both files, each
    // with --local into its own folder. A failing step stops the test and reports its arguments
    // and error.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("init")}, QStringList{QStringLiteral("import-unihan"), data.hanFolder()},
          QStringList{QStringLiteral("import-rime"), QDir(data.rimeFolder()).filePath(QStringLiteral("jyut6ping3.chars.dict.yaml")),
                      QDir(data.rimeFolder()).filePath(QStringLiteral("jyut6ping3.words.dict.yaml"))}}) {
        const auto step = runCli(folderOptions(byImports) << QStringLiteral("--local") << arguments);
        ASSERT_EQ(step.exitCode, 0) << arguments.join(u' ').toStdString() << ": " << step.err.toStdString();
    }
    // The one-command build of the same data, into a second folder.
    const auto init = runCli(folderOptions(byInit) << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    ASSERT_EQ(init.exitCode, 0) << init.err.toStdString();

    const QStringList expected = phraseRulesOf(byImports);
    // Guards against a vacuous match: the rule for the variant form 行银 must be among the expected
    // ones.
    EXPECT_TRUE(expected.contains(QStringLiteral("行 行银 hang4"))) << expected.join(u'\n').toStdString();
    // Each list is joined into one string, so a mismatch prints both lists in full.
    EXPECT_EQ(phraseRulesOf(byInit).join(u'\n').toStdString(), expected.join(u'\n').toStdString());
}

TEST(InitFromOpenData, RefusesWhatItCannotDo)
{
    test::OpenDataFixture data(/*withHanDatabase=*/false);
    QTemporaryDir dir;
    // Without the Han database it still builds, and says what is missing.
    const auto partial = runCli(folderOptions(dir.path()) << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    ASSERT_EQ(partial.exitCode, 0) << partial.err.toStdString();
    // The folder the variable names holds no Han database: it says so, not that the package is missing.
    EXPECT_TRUE(partial.err.contains(QStringLiteral("TESSALY_UNIHAN_DIR 指向的文件夹 %1 里没有 Unihan_Readings.txt")
                                         .arg(QDir(data.hanFolder()).absolutePath())))
        << partial.err.toStdString();

    QTemporaryDir second;
    // --remote with init is a usage error with exit code 2, and no zidian.mdb appears.
    const auto remote = runCli(folderOptions(second.path())
                               << QStringLiteral("--remote") << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    EXPECT_EQ(remote.exitCode, 2) << remote.err.toStdString();
    EXPECT_FALSE(QFile::exists(QDir(second.path()).filePath(QStringLiteral("zidian.mdb"))));

    // Removing the character lexicon makes init fail with code 1, name the folder from
    // TESSALY_RIME_DIR and leave no file in the data folder.
    QFile::remove(QDir(data.rimeFolder()).filePath(QStringLiteral("jyut6ping3.chars.dict.yaml")));
    const auto noLexicon = runCli(folderOptions(second.path()) << QStringLiteral("init") << QStringLiteral("--from-open-data"));
    EXPECT_EQ(noLexicon.exitCode, 1);
    EXPECT_TRUE(noLexicon.err.contains(QStringLiteral("TESSALY_RIME_DIR 指向的文件夹 %1 里没有 jyut6ping3.chars.dict.yaml")
                                           .arg(QDir(data.rimeFolder()).absolutePath())))
        << noLexicon.err.toStdString();
    EXPECT_TRUE(QDir(second.path()).entryList(QDir::Files).isEmpty());

    // A folder a variable names that is not there is a wrong setting: nothing is built, for either variable.
    for (const char* variable : {"TESSALY_RIME_DIR", "TESSALY_UNIHAN_DIR"}) {
        // A fresh, complete fixture for each variable, so only the one overridden below is wrong.
        test::OpenDataFixture whole;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Overrides just this variable in a copy of the process environment, which is handed to
        // the tool.
        environment.insert(QString::fromLatin1(variable), QStringLiteral("/nonexistent"));
        const auto wrong = runCli(folderOptions(second.path()) << QStringLiteral("init") << QStringLiteral("--from-open-data"),
                                  {}, environment);
        EXPECT_EQ(wrong.exitCode, 1) << variable;
        EXPECT_TRUE(wrong.err.contains(QStringLiteral("%1 指向的文件夹 /nonexistent 不存在").arg(QLatin1String(variable))))
            << wrong.err.toStdString();
        EXPECT_TRUE(QDir(second.path()).entryList(QDir::Files).isEmpty()) << variable;
    }
}

TEST(Where, NamesTheFolderAndEveryFile)
{
    QTemporaryDir dir;
    const QDir folder(dir.path());
    // An empty zidian.mdb is enough to keep the "(not there yet)" note off the dictionary line,
    // unlike the settings file and the sentence clips folder.
    test::writeFile(folder.filePath(QStringLiteral("zidian.mdb")), "");
    const auto where = runCli(folderOptions(dir.path()) << QStringLiteral("where"));
    ASSERT_EQ(where.exitCode, 0) << where.err.toStdString();
    const QStringList lines = where.out.split(u'\n', Qt::SkipEmptyParts);
    // Exactly eight non-empty lines; only the first three and the last are checked.
    ASSERT_EQ(lines.size(), 8) << where.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("folder: %1 (named by --data-dir)").arg(folder.absolutePath()));
    EXPECT_EQ(lines[1], QStringLiteral("dictionary: %1").arg(folder.filePath(QStringLiteral("zidian.mdb"))));
    EXPECT_EQ(lines[2], QStringLiteral("settings: %1 (not there yet)").arg(folder.filePath(QStringLiteral("tessaly.ini"))));
    EXPECT_EQ(lines[7], QStringLiteral("sentence clips: %1 (not there yet)").arg(folder.filePath(QStringLiteral("sentence"))));
}

} // namespace
