/*
 * Exercises the first start of a data folder: deciding whether to offer it, finding the open data
 * on the machine, building the local dictionary from it, creating an empty dictionary, and saving
 * a chosen server. Each build test works in a fresh temporary folder next to an OpenDataFixture
 * that supplies the source files, then inspects the folder's files, because a failed, cancelled or
 * refused build must leave nothing of its own behind and must leave what was already there
 * untouched. Source lookups read the TESSALY_UNIHAN_DIR and TESSALY_RIME_DIR variables, which some
 * tests change with qputenv. The server check is gated by
 * TESSALY_REQUIRE_KIND(DatabaseKind::Remote).
 */
#include "connection/FirstStart.h"
#include "session/Settings.h"
#include "storage/Database.h"
#include "storage/HanCharacterTable.h"
#include "support/OpenDataFixture.h"
#include "support/ServerLogins.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

// The table name is spliced straight into the SQL text, so only literal table names written in
// these tests belong here.
qint64 countOf(Database& database, const QString& table)
{
    return database.scalar(QStringLiteral("select count(*) from ") + table).toLongLong();
}

// The files of a folder, sorted; what a failed or cancelled build may leave.
QStringList filesIn(const QString& folder)
{
    // Hidden is included so that leftovers whose names start with a dot are counted too, and
    // sorting by name lets the result be compared with an expected QStringList.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// One row of the parameter table: a unique test-name suffix, the file names to create in an empty
// folder, and the answer needsFirstStart must give for them.
struct FolderCase {
    const char* name;
    QStringList files;
    bool offered;
};

class NeedsFirstStartTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(NeedsFirstStartTest, OffersItOnlyWhereNoDictionaryOrServerIsNamed)
{
    // Every file gets the same content "x", so only the file names can decide the answer.
    QTemporaryDir dir;
    for (const QString& name : GetParam().files)
        test::writeFile(QDir(dir.path()).filePath(name), "x");
    EXPECT_EQ(needsFirstStart(DataFolder(dir.path())), GetParam().offered);
}

// Read together, the cases mean that tessaly.ini alone suppresses the offer but tessaly.ini plus
// the marker 127001.txt brings it back, while zidian.mdb suppresses it with or without the marker.
// The lambda turns each name into the test's suffix, so gtest requires names that are unique and
// contain only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, NeedsFirstStartTest,
    ::testing::Values(FolderCase{"Empty", {}, true},
                      FolderCase{"OnlyOtherFiles", {"user.sqlite", "temp.wav"}, true},
                      FolderCase{"MarkerWithoutDictionary", {"127001.txt"}, true},
                      FolderCase{"SettingsNameAServer", {"tessaly.ini"}, false},
                      FolderCase{"SettingsAndMarker", {"tessaly.ini", "127001.txt"}, true},
                      FolderCase{"Dictionary", {"zidian.mdb"}, false},
                      FolderCase{"DictionaryAndMarker", {"zidian.mdb", "127001.txt"}, false},
                      // A near miss of the file name is no dictionary.
                      FolderCase{"DictionaryNameNearMiss", {"zidian.mdb.partial", "zidian.md"}, true}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST(OpenDataSources, FindsEachPieceOrNamesItsPackage)
{
    {
        // Each fixture lives only inside its own block, so the two groups of lookups run against
        // separate fixtures.
        test::OpenDataFixture data;
        const OpenDataSources sources = OpenDataSources::onThisMachine();
        EXPECT_TRUE(sources.canBuild());
        EXPECT_TRUE(sources.lexiconWords.endsWith(QLatin1String("jyut6ping3.words.dict.yaml")));
        // The Han folder is compared as an absolute path, so onThisMachine must resolve whatever
        // path it is given.
        EXPECT_EQ(sources.hanDatabase.path, QDir(data.hanFolder()).absolutePath());
    }
    {
        // With neither the Han database nor the words file present, a build is still possible, so
        // both pieces are optional. The missing Han database is reported by its package name.
        test::OpenDataFixture data(/*withHanDatabase=*/false, /*withWords=*/false);
        const OpenDataSources sources = OpenDataSources::onThisMachine();
        EXPECT_TRUE(sources.canBuild());
        EXPECT_TRUE(sources.lexiconWords.isEmpty());
        EXPECT_FALSE(sources.hanDatabase.installed());
        EXPECT_EQ(sources.hanDatabase.package, QStringLiteral("unicode-data"));
        // The chars file is the one required piece: once it is removed, canBuild turns false and
        // the lexicon names the package it comes from.
        QFile::remove(QDir(data.rimeFolder()).filePath(QStringLiteral("jyut6ping3.chars.dict.yaml")));
        const OpenDataSources withoutLexicon = OpenDataSources::onThisMachine();
        EXPECT_FALSE(withoutLexicon.canBuild());
        EXPECT_EQ(withoutLexicon.lexicon.package, QStringLiteral("rime-data-jyut6ping3"));
    }
}

// Each piece says why it is missing: the package when its own folder lacks
// it, the folder when a variable names one; a named folder that is not there
// refuses the build even for the Han database, which is otherwise left out.
TEST(OpenDataSources, SayWhyAPieceIsMissing)
{
    // With only the Han database left out, absence() names the variable and its folder rather than
    // the package, because the fixture's folder is reached through TESSALY_UNIHAN_DIR.
    test::OpenDataFixture data(/*withHanDatabase=*/false);
    const QString hanFolder = QDir(data.hanFolder()).absolutePath();
    OpenDataSources sources = OpenDataSources::onThisMachine();
    EXPECT_EQ(sources.hanDatabase.absence(),
              QStringLiteral("TESSALY_UNIHAN_DIR 指向的文件夹 %1 里没有 Unihan_Readings.txt(.bz2)（unicode-data 的数据）")
                  .arg(hanFolder));
    // An absent Han database on its own refuses nothing.
    EXPECT_EQ(sources.refusal(), std::nullopt);

    // A named folder that does not exist turns the same absence into a refusal, prefixed with the
    // piece's label.
    qputenv("TESSALY_UNIHAN_DIR", "/nonexistent");
    sources = OpenDataSources::onThisMachine();
    EXPECT_FALSE(sources.hanDatabase.installed());
    EXPECT_EQ(sources.refusal(),
              QStringLiteral("汉字数据库：TESSALY_UNIHAN_DIR 指向的文件夹 /nonexistent 不存在（unicode-data 的数据应在那里）"));
    // A file where the folder should be is no folder either.
    qputenv("TESSALY_UNIHAN_DIR", QDir(data.rimeFolder()).filePath(QStringLiteral("jyut6ping3.chars.dict.yaml")).toUtf8());
    EXPECT_FALSE(OpenDataSources::onThisMachine().canBuild());

    // The Han variable is pointed back at a valid folder, so the next refusal can come only from
    // TESSALY_RIME_DIR.
    qputenv("TESSALY_UNIHAN_DIR", data.hanFolder().toUtf8());
    qputenv("TESSALY_RIME_DIR", "/nonexistent");
    EXPECT_EQ(OpenDataSources::onThisMachine().refusal(),
              QStringLiteral("粤语词库：TESSALY_RIME_DIR 指向的文件夹 /nonexistent 不存在（rime-data-jyut6ping3 的数据应在那里）"));

    // Unset or empty, the package's own folder is looked in and the package named.
    qputenv("TESSALY_RIME_DIR", "");
    const OpenDataSources packaged = OpenDataSources::onThisMachine();
    EXPECT_TRUE(packaged.lexicon.variable.isEmpty());
    // An empty variable counts as unset: the lexicon falls back to the package folder
    // /usr/share/rime-data and records no variable.
    EXPECT_EQ(packaged.lexicon.folder, QStringLiteral("/usr/share/rime-data"));
    // Whether the package is installed depends on the machine running the test, so the absence
    // text is checked only where it is missing.
    if (!packaged.lexicon.installed())
        EXPECT_EQ(packaged.lexicon.absence(),
                  QStringLiteral("没有安装 rime-data-jyut6ping3（安装：sudo apt-get install rime-data-jyut6ping3）"));
}

// Members are initialised in declaration order, so dir already exists when folder is built from
// its path.
class FirstStartTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    DataFolder folder{dir.path()};
};

TEST_F(FirstStartTest, OpenDataBuildsTheDictionaryAndMarksTheFolderLocal)
{
    test::OpenDataFixture data;
    QStringList steps;
    const OpenDataReport report = createOpenDataDictionary(
        folder, OpenDataSources::onThisMachine(), [&](const QString& step, qint64, qint64) {
            if (steps.isEmpty() || steps.last() != step)
                steps << step;
        });
    // After a successful build the folder holds exactly the marker and the dictionary, with no
    // lock, partial or temporary file left over.
    EXPECT_EQ(filesIn(dir.path()), (QStringList{QStringLiteral("127001.txt"), QStringLiteral("zidian.mdb")}));
    Database database = Database::openLocal(folder.localDatabasePath());
    // The fixture's data yields 4 rows in zidian1 and in zidian2 and at least one in zidian3. The
    // row for 行 shows that the Han database's definitions were written.
    EXPECT_EQ(countOf(database, QStringLiteral("zidian1")), 4);
    EXPECT_EQ(countOf(database, QStringLiteral("zidian2")), 4);
    EXPECT_GE(countOf(database, QStringLiteral("zidian3")), 1);
    const std::optional<HanCharacterRow> han = HanCharacterTable(database).of(QStringLiteral("行"));
    ASSERT_TRUE(han.has_value());
    EXPECT_EQ(han->definition, NullableText(QStringLiteral("go; walk")));
    EXPECT_EQ(report.lexicon.entriesAdded, 4);
    ASSERT_TRUE(report.hanDatabase.has_value());
    const QString reportText = report.text();
    // Every reading gets a recording where the voice is installed.
    const qint64 recorded = database.scalar(QStringLiteral("select count(*) from zidian2 where du is not null")).toLongLong();
    EXPECT_EQ(recorded, OpenDataSources::onThisMachine().voice.installed() ? 4 : 0);
    // Said in Chinese, the Han database written before the lexicon.
    EXPECT_EQ(steps, (QStringList{QStringLiteral("读取粤语词库"), QStringLiteral("读取汉字数据库"),
                                  QStringLiteral("写入汉字数据库"), QStringLiteral("写入粤语词库")}
                      + (OpenDataSources::onThisMachine().voice.installed() ? QStringList{QStringLiteral("合成读音录音")}
                                                                            : QStringList{})
                      + QStringList{QStringLiteral("收尾")}));
    // The report too: once the file paths are taken out, no English is left.
    QString said = reportText;
    // Any run of printable ASCII that contains a slash, such as /tmp/a/zidian.mdb, is treated as a
    // path and removed. Any two Latin letters left after that count as English in the report.
    said.remove(QRegularExpression(QStringLiteral("[\\x21-\\x7E]*/[\\x21-\\x7E]*")));
    EXPECT_FALSE(said.contains(QRegularExpression(QStringLiteral("[A-Za-z]{2,}")))) << said.toStdString();
    // 4 is the same count as entriesAdded and the zidian2 rows above.
    EXPECT_TRUE(said.contains(QStringLiteral("加入字条 4 个、读音 4 个、词组规则"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("汉字数据库：3 个字"))) << said.toStdString();
}

TEST_F(FirstStartTest, WithoutTheVoiceReadingsStayUnrecorded)
{
    test::OpenDataFixture data;
    OpenDataSources sources = OpenDataSources::onThisMachine();
    // Clearing voice.path is enough to skip recording for this build: report.recordings stays
    // empty and no du is filled, yet all 4 readings are still written.
    sources.voice.path.clear();
    const OpenDataReport report = createOpenDataDictionary(folder, sources);
    EXPECT_FALSE(report.recordings.has_value());
    Database database = Database::openLocal(folder.localDatabasePath());
    EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from zidian2 where du is not null")).toLongLong(), 0);
    EXPECT_EQ(countOf(database, QStringLiteral("zidian2")), 4);
}

TEST_F(FirstStartTest, CancellingAtAnyStepLeavesNothingBehind)
{
    test::OpenDataFixture data;
    // Count the progress steps of a whole build, then cancel at each of them.
    qint64 stepsOfAWholeBuild = 0;
    {
        // A throw-away build in another folder counts the progress calls of a whole build. For a
        // total of N calls, each k from 1 to N is then tried in turn.
        QTemporaryDir other;
        (void)createOpenDataDictionary(DataFolder(other.path()), OpenDataSources::onThisMachine(),
                                       [&](const QString&, qint64, qint64) { ++stepsOfAWholeBuild; });
    }
    // At least 4 calls are required, at least one per stage the build reports.
    ASSERT_GE(stepsOfAWholeBuild, 4);
    for (qint64 cancelAt = 1; cancelAt <= stepsOfAWholeBuild; ++cancelAt) {
        // The flag is atomic because the build reads it through a pointer. It is recreated each
        // round, so one round's cancel does not carry into the next.
        std::atomic_bool cancel = false;
        qint64 seen = 0;
        const auto progress = [&](const QString&, qint64, qint64) {
            if (++seen == cancelAt)
                cancel = true;
        };
        // Cancelling at any call but the last throws OpenDataCancelled and must leave the folder
        // empty. That empty folder is also what lets the next round build in it again.
        if (cancelAt < stepsOfAWholeBuild) {
            EXPECT_THROW(createOpenDataDictionary(folder, OpenDataSources::onThisMachine(), progress, &cancel),
                         OpenDataCancelled)
                << "cancelled at step " << cancelAt;
            EXPECT_TRUE(filesIn(dir.path()).isEmpty()) << filesIn(dir.path()).join(u' ').toStdString();
        } else {
            // Cancelled after the last step: too late, the dictionary is complete and kept.
            (void)createOpenDataDictionary(folder, OpenDataSources::onThisMachine(), progress, &cancel);
            EXPECT_TRUE(folder.hasLocalDatabase());
        }
    }
}

TEST_F(FirstStartTest, BadOrMissingDataRefusesAndLeavesNothing)
{
    test::OpenDataFixture data;
    // A Han database cut short is found only once the lexicon is read: still nothing is kept.
    data.writeHanReadings(QByteArray("U+884C\tkMandarin\txíng\n").repeated(2000));
    const QString readings = QDir(data.hanFolder()).filePath(QStringLiteral("Unihan_Readings.txt.bz2"));
    const QByteArray whole = test::readFile(readings);
    test::writeFile(readings, whole.left(whole.size() / 2));
    EXPECT_THROW(createOpenDataDictionary(folder, OpenDataSources::onThisMachine()), Error);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());

    // Removing the chars file as well makes the build fail for a second reason, and again nothing
    // may be left in the folder.
    QFile::remove(QDir(data.rimeFolder()).filePath(QStringLiteral("jyut6ping3.chars.dict.yaml")));
    EXPECT_THROW(createOpenDataDictionary(folder, OpenDataSources::onThisMachine()), Error);
    EXPECT_TRUE(filesIn(dir.path()).isEmpty());
}

// A second build of the same folder while one runs says so and leaves the
// first one's files alone; once the first is done, the next one may build.
TEST_F(FirstStartTest, ASecondBuildWhileOneRunsSaysSo)
{
    test::OpenDataFixture data;
    // The test itself holds the lock that a build takes beside the dictionary path. That is why
    // the expected message names this process's own pid.
    QLockFile running(folder.localDatabasePath() + QStringLiteral(".lock"));
    ASSERT_TRUE(running.tryLock(0));
    // The .partial file stands in for the running build's work, which the refused build must
    // neither delete nor overwrite.
    test::writeFile(folder.localDatabasePath() + QStringLiteral(".partial"), "the first build's work");
    try {
        createOpenDataDictionary(folder, OpenDataSources::onThisMachine());
        ADD_FAILURE() << "a second build went ahead";
    } catch (const Error& error) {
        EXPECT_TRUE(error.message().contains(
            QStringLiteral("另一个程序（进程 %1）正在建立 %2，请等它完成").arg(QCoreApplication::applicationPid()).arg(folder.localDatabasePath())))
            << error.message().toStdString();
    }
    EXPECT_EQ(test::readFile(folder.localDatabasePath() + QStringLiteral(".partial")), QByteArray("the first build's work"));
    EXPECT_FALSE(folder.hasLocalDatabase());

    // Once the lock is released, the next build completes and also removes the lock file it
    // created.
    running.unlock();
    (void)createOpenDataDictionary(folder, OpenDataSources::onThisMachine());
    EXPECT_TRUE(folder.hasLocalDatabase());
    EXPECT_FALSE(QFile::exists(folder.localDatabasePath() + QStringLiteral(".lock")));
}

TEST_F(FirstStartTest, AnExistingDictionaryIsNeverReplaced)
{
    test::OpenDataFixture data;
    // Any file at the dictionary path, even one that is not a database, makes the build throw.
    // That file is left as it was and stays the folder's only file.
    test::writeFile(folder.localDatabasePath(), "not to be touched");
    EXPECT_THROW(createOpenDataDictionary(folder, OpenDataSources::onThisMachine()), Error);
    EXPECT_EQ(test::readFile(folder.localDatabasePath()), QByteArray("not to be touched"));
    EXPECT_EQ(filesIn(dir.path()), QStringList{QStringLiteral("zidian.mdb")});
}

TEST_F(FirstStartTest, EmptyDictionaryKeepsAServerTheSettingsName)
{
    // With no settings file, the empty dictionary comes with the marker, so the local file is used
    // on the next start. With settings that name a remote host, the dictionary is still created
    // but no marker is written, so the configured server stays first.
    createEmptyDictionary(folder);
    EXPECT_TRUE(folder.hasMarker());
    Database database = Database::openLocal(folder.localDatabasePath());
    EXPECT_EQ(countOf(database, QStringLiteral("zidian1")), 0);

    QTemporaryDir configured;
    const DataFolder withServer(configured.path());
    test::writeFile(withServer.settingsPath(), "[remote]\nhost=dict.example\n");
    createEmptyDictionary(withServer);
    EXPECT_TRUE(withServer.hasLocalDatabase());
    EXPECT_FALSE(withServer.hasMarker());
}

TEST_F(FirstStartTest, ServerChoiceIsKeptWithItsPasswordInTheKeyringWhenThereIsOne)
{
    // The user name and password contain a space, quotes, a backslash and non-ASCII text, so their
    // escaping in the settings file and in the keyring is exercised.
    const ServerChoice choice{QStringLiteral("db.example"), 6543, QStringLiteral("words"), QStringLiteral("李 o'b"),
                              QStringLiteral("p\"a's\\s")};
    for (const bool keyringThere : {true, false}) {
        SCOPED_TRACE(keyringThere ? "keyring" : "no keyring");
        QTemporaryDir other;
        const DataFolder target(other.path());
        // The unrelated admin setting and the marker check that saveServerChoice keeps other
        // settings and removes the marker.
        test::writeFile(target.settingsPath(), "[admin]\npassword_iterations=1000\n");
        test::writeFile(target.filePath(DataFolder::markerName()), "");
        test::MemoryPasswordStore keyring;
        keyring.isAvailable = keyringThere;
        saveServerChoice(target, choice, keyring);

        // The file may hold the password, so only the owner may read or write it.
        const QFile::Permissions permissions = QFile::permissions(target.settingsPath());
        EXPECT_TRUE(permissions.testFlags(QFile::ReadOwner | QFile::WriteOwner));
        EXPECT_FALSE(permissions & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));
        EXPECT_FALSE(target.hasMarker());
        const Settings settings = Settings::load(target.path());
        // Host and port come back joined by a comma.
        EXPECT_EQ(settings.remote.defaultAddress(), QStringLiteral("db.example,6543"));
        EXPECT_EQ(settings.remote.database, choice.database);
        EXPECT_EQ(settings.remote.user, choice.user);
        EXPECT_TRUE(test::readFile(target.settingsPath()).contains("password_iterations=1000"));
        // The keyring entry is looked up by host, port, database and user together.
        const PasswordAccount account{choice.host, choice.port, choice.database, choice.user};
        // With a keyring, the password lives only there and no password= line reaches the
        // settings. Without one, the password is stored in the settings.
        if (keyringThere) {
            EXPECT_EQ(keyring.kept.value(account.key()), choice.password);
            EXPECT_TRUE(settings.remote.password.isEmpty());
            EXPECT_FALSE(test::readFile(target.settingsPath()).contains("password="));
        } else {
            EXPECT_TRUE(keyring.kept.isEmpty());
            EXPECT_EQ(settings.remote.password, choice.password);
        }
    }
}

TEST(ServerRefusal, NamesWhyAConnectionFails)
{
    TESSALY_REQUIRE_KIND(DatabaseKind::Remote);
    const RemoteSettings server = test::TestServer::settings(QStringLiteral("postgres"));
    const RemoteAddress address = *RemoteAddress::parse(test::TestServer::address());
    // A choice built from the test server's own settings must not be refused.
    const ServerChoice working{address.host, address.port, QStringLiteral("postgres"), server.user, server.password};
    EXPECT_EQ(serverRefusal(working), std::nullopt);

    ServerChoice wrongDatabase = working;
    // Only the database name differs, and the refusal text has to name that database.
    wrongDatabase.database = QStringLiteral("no_such_dictionary");
    const std::optional<QString> refusal = serverRefusal(wrongDatabase);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_TRUE(refusal->contains(QStringLiteral("no_such_dictionary"))) << refusal->toStdString();
}

} // namespace
