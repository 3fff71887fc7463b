/*
 * Checks the learner's commands of tessaly-cli: the lookup history, and word lists with their CSV
 * and Anki export and import, all kept in a user.sqlite file beside the dictionary. The fixture
 * adds one entry, 行 read hang4, with a short recorded tone. cli runs the program in its own
 * process with the dictionary's options. The tests cover a dictionary file left byte for byte
 * unchanged, damaged and busy user files, refused list names, characters and readings, and exports
 * onto links, fifos and a full disk. Two tests mount a small disk, for a folder that cannot be
 * written and for a full disk, and skip themselves when it cannot be mounted.
 */
#include "audio/Loudness.h"
#include "storage/NativeConnection.h"
#include "storage/ScopedTransaction.h"
#include "storage/UserFile.h"
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// Turns a UTF-16 literal into a QString, so the tests can write Han text directly.
QString s(const char16_t* text) { return QString::fromUtf16(text); }

// Every test starts from the one entry and recording added in prepare, through the connection db,
// on the same dictionary the CLI opens.
class LearnerCliTest : public test::ConnectedDictionaryTest {
protected:
    void prepare() override
    {
        // The base prepare runs first, so db is connected before entries are added.
        ConnectedDictionaryTest::prepare();
        test::addEntry(*db, s(u"行"), QStringLiteral("hang4"), 1, s(u"走"));
        // The loudness test later hashes the same tone bytes, with the same arguments, to find
        // this recording's measure.
        test::addRecording(*db, QStringLiteral("hang4"), test::toneWav(8000, 0.05));
    }

    test::CliResult cli(const QStringList& arguments) { return runCli(test::dictionaryOptions(*dictionary) + arguments); }
    // user.sqlite lives in the dictionary's folder, a file of its own apart from zidian.mdb.
    QString userFile() const { return QDir(dictionary->folder()).filePath(QStringLiteral("user.sqlite")); }
};

TEST_P(LearnerCliTest, LookupsGoToTheHistory)
{
    EXPECT_EQ(cli({QStringLiteral("history")}).out, QString());
    test::addEntry(*db, s(u"香"), QStringLiteral("hoeng1"), 1, s(u"好闻"));
    cli({QStringLiteral("lookup"), s(u"行")});
    cli({QStringLiteral("lookup"), s(u"行")});
    cli({QStringLiteral("lookup"), s(u"香")});
    // A lookup that finds nothing is not kept: there is nothing to look up again.
    const test::CliResult missing = cli({QStringLiteral("lookup"), s(u"无")});
    EXPECT_EQ(missing.err, s(u"无: no entry\n"));
    const test::CliResult history = cli({QStringLiteral("history")});
    EXPECT_EQ(history.exitCode, 0) << history.err.toStdString();
    const QStringList lines = history.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two lines, not three: the repeated 行 lookup is folded into one, and the newest, 香, comes
    // first.
    ASSERT_EQ(lines.size(), 2);
    // Each history line ends with the command, the text and the kind of database that answered,
    // separated by tabs.
    const QString source = GetParam() == DatabaseKind::Local ? QStringLiteral("local") : QStringLiteral("remote");
    EXPECT_TRUE(lines[0].endsWith(s(u"\tlookup\t香\t") + source)) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(s(u"\tlookup\t行\t") + source)) << lines[1].toStdString();
    // --limit 1 shows one line, while 10001 is refused as a usage error.
    EXPECT_EQ(cli({QStringLiteral("history"), QStringLiteral("--limit"), QStringLiteral("1")}).out.count(QLatin1Char('\n')), 1);
    EXPECT_EQ(cli({QStringLiteral("history"), QStringLiteral("--limit"), QStringLiteral("10001")}).exitCode, 2);
    // --clear empties the history, as the next call shows.
    EXPECT_EQ(cli({QStringLiteral("history"), QStringLiteral("--clear")}).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("history")}).out, QString());

    // Turned off in the settings, nothing is recorded.
    QFile ini(QDir(dictionary->folder()).filePath(QStringLiteral("tessaly.ini")));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("\n[history]\nrecord=false\n");
    ini.close();
    cli({QStringLiteral("lookup"), s(u"行")});
    EXPECT_EQ(cli({QStringLiteral("history")}).out, QString());
}

TEST_P(LearnerCliTest, ListsFromAddToExportAndImport)
{
    // The note holds a comma and quotes, which show and the round trip through export and import
    // must keep as typed.
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("add"), s(u"生字本"), s(u"行"), QStringLiteral("--reading"),
                   QStringLiteral("hang4"), QStringLiteral("--note"), QStringLiteral("a, \"b\"")})
                  .exitCode,
              0);
    EXPECT_EQ(cli({QStringLiteral("list")}).out, s(u"生字本\t1\n"));
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("show"), s(u"生字本")}).out, s(u"行\thang4\ta, \"b\"\n"));

    const QString anki = QDir(dictionary->folder()).filePath(QStringLiteral("anki"));
    const test::CliResult exported =
        cli({QStringLiteral("list"), QStringLiteral("export"), s(u"生字本"), QStringLiteral("--anki"), anki});
    EXPECT_EQ(exported.exitCode, 0) << exported.err.toStdString();
    // The Anki export writes one note and the entry's one recording, a file named after the
    // reading, beside notes.txt.
    EXPECT_EQ(exported.out, QStringLiteral("1 notes, 1 recordings\n"));
    EXPECT_TRUE(QFileInfo::exists(QDir(anki).filePath(QStringLiteral("tessaly-hang4.wav"))));

    // Importing notes.txt into a new list, copy, brings back the same character, reading and note.
    const test::CliResult imported = cli({QStringLiteral("list"), QStringLiteral("import"), QStringLiteral("copy"),
                                          QDir(anki).filePath(QStringLiteral("notes.txt"))});
    EXPECT_EQ(imported.out, QStringLiteral("1 added\n")) << imported.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("show"), QStringLiteral("copy")}).out, s(u"行\thang4\ta, \"b\"\n"));

    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("remove"), QStringLiteral("copy"), s(u"行")}).exitCode, 0);
    // Removing the same item twice fails the second time, with exit 1.
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("remove"), QStringLiteral("copy"), s(u"行")}).exitCode, 1);
    // Usage faults.
    for (const QStringList& bad :
         {QStringList{QStringLiteral("list"), QStringLiteral("show")}, {QStringLiteral("list"), QStringLiteral("add"), QStringLiteral("x")},
          {QStringLiteral("list"), QStringLiteral("export"), QStringLiteral("copy")},
          {QStringLiteral("list"), QStringLiteral("sort"), QStringLiteral("copy")}})
        EXPECT_EQ(cli(bad).exitCode, 2) << bad.join(QLatin1Char(' ')).toStdString();
}

// The learner's file is written with the dictionary's own file read-only (or
// on the server), and neither changes.
TEST_P(LearnerCliTest, TheUserFileNeverTouchesTheDictionary)
{
    const QString before = cli({QStringLiteral("count")}).out;
    const QString dictionaryFile = QDir(dictionary->folder()).filePath(QStringLiteral("zidian.mdb"));
    QByteArray bytes;
    // For the local kind the test's connection is closed, the file's bytes are kept and the file
    // is made readable only, so any write to it by the CLI would fail or change the bytes.
    if (GetParam() == DatabaseKind::Local) {
        db.reset();
        bytes = test::readFile(dictionaryFile);
        QFile::setPermissions(dictionaryFile, QFileDevice::ReadOwner);
    }
    cli({QStringLiteral("lookup"), s(u"行")});
    // History and lists both go to user.sqlite, which the add creates.
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("add"), s(u"生字本"), s(u"行")}).exitCode, 0);
    EXPECT_TRUE(QFileInfo::exists(userFile()));
    EXPECT_EQ(cli({QStringLiteral("history")}).out.count(QLatin1Char('\n')), 1);
    if (GetParam() == DatabaseKind::Local) {
        // The bytes are compared, then write permission is given back to the owner.
        EXPECT_EQ(test::readFile(dictionaryFile), bytes);
        QFile::setPermissions(dictionaryFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    // count gives the same output before and after, for both kinds.
    EXPECT_EQ(cli({QStringLiteral("count")}).out, before);

    // A damaged user file: the dictionary works on, the lists say why.
    test::writeFile(userFile(), QByteArray(4096, 'x'));
    EXPECT_EQ(cli({QStringLiteral("lookup"), s(u"行")}).exitCode, 0);
    const test::CliResult lists = cli({QStringLiteral("list")});
    EXPECT_EQ(lists.exitCode, 1);
    EXPECT_TRUE(lists.err.contains(QStringLiteral("user.sqlite"))) << lists.err.toStdString();
}

// A text with no Han character is no lookup at all: a usage error, not "no entry".
TEST_P(LearnerCliTest, LookupTakesAHanCharacter)
{
    // Latin letters, digits, kana and a full-width comma are all refused as usage errors.
    for (const QString& text : {QStringLiteral("hello"), QStringLiteral("h"), QStringLiteral("123"), s(u"あ"), s(u"，")}) {
        const test::CliResult result = cli({QStringLiteral("lookup"), text});
        EXPECT_EQ(result.exitCode, 2) << text.toStdString();
        EXPECT_TRUE(result.err.contains(QStringLiteral("a Han character"))) << result.err.toStdString();
    }
    // A Han character anywhere makes it a lookup, of the first character as the window does.
    EXPECT_EQ(cli({QStringLiteral("lookup"), s(u"〇")}).exitCode, 0);
    // Only the first character is looked up, so h行 reports h as having no entry, and nothing joins
    // the history.
    EXPECT_EQ(cli({QStringLiteral("lookup"), s(u"h行")}).err, QStringLiteral("h: no entry\n"));
    EXPECT_EQ(cli({QStringLiteral("history")}).out, QString());
}

// A list that is not there is an error naming the lists there are, and no
// export writes anything for it.
TEST_P(LearnerCliTest, AMissingListIsAnErrorAndNothingIsWritten)
{
    ASSERT_EQ(cli({QStringLiteral("list"), QStringLiteral("add"), s(u"生字本"), s(u"行")}).exitCode, 0);
    const QString folder = dictionary->folder();
    const QString csv = QDir(folder).filePath(QStringLiteral("good.csv"));
    const QString anki = QDir(folder).filePath(QStringLiteral("anki"));
    ASSERT_EQ(cli({QStringLiteral("list"), QStringLiteral("export"), s(u"生字本"), QStringLiteral("--csv"), csv}).exitCode, 0);
    ASSERT_EQ(cli({QStringLiteral("list"), QStringLiteral("export"), s(u"生字本"), QStringLiteral("--anki"), anki}).exitCode, 0);
    const QByteArray csvBefore = test::readFile(csv);
    const QByteArray notesBefore = test::readFile(QDir(anki).filePath(QStringLiteral("notes.txt")));

    // The name differs from 生字本 in one character, and the error lists the lists that do exist.
    const QString expected = s(u"tessaly-cli: there is no list named \"生字夲\"; the lists are: 生字本\n");
    for (const QStringList& command :
         {QStringList{QStringLiteral("show")}, {QStringLiteral("export"), QStringLiteral("--csv"), csv},
          {QStringLiteral("export"), QStringLiteral("--anki"), anki}, {QStringLiteral("remove"), s(u"行")},
          {QStringLiteral("delete")}}) {
        // Each subcommand gets the missing list name right after it, then its own remaining
        // arguments.
        QStringList arguments{QStringLiteral("list"), command.first(), s(u"生字夲")};
        arguments += command.mid(1);
        const test::CliResult result = cli(arguments);
        EXPECT_EQ(result.exitCode, 1) << command.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(result.err, expected);
        EXPECT_EQ(result.out, QString());
    }
    // The earlier exports are byte for byte the same after the refused runs.
    EXPECT_EQ(test::readFile(csv), csvBefore);
    EXPECT_EQ(test::readFile(QDir(anki).filePath(QStringLiteral("notes.txt"))), notesBefore);
    EXPECT_FALSE(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("new.csv"))));

    // An empty list is there: it exports its header.
    ASSERT_EQ(cli({QStringLiteral("list"), QStringLiteral("remove"), s(u"生字本"), s(u"行")}).exitCode, 0);
    // Once its only item is removed the list still exists: show succeeds, and a CSV export reports
    // 0 notes.
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("show"), s(u"生字本")}).exitCode, 0);
    const test::CliResult empty =
        cli({QStringLiteral("list"), QStringLiteral("export"), s(u"生字本"), QStringLiteral("--csv"), csv});
    EXPECT_EQ(empty.out, QStringLiteral("0 notes\n"));
}

TEST_P(LearnerCliTest, AddTakesOneHanCharacterAndAReadingItHas)
{
    const auto add = [&](const QStringList& arguments) {
        return cli(QStringList{QStringLiteral("list"), QStringLiteral("add"), s(u"生字本")} + arguments);
    };
    // Each refusal exits 1 with its message after the program name: an empty argument, three
    // characters, a Latin letter, a reading the entry lacks, and two readings in one.
    const struct {
        QStringList arguments;
        QString message;
    } refused[] = {
        {{QString()}, QStringLiteral("no character given")},
        {{s(u"水火土")}, s(u"\"水火土\" is 3 characters, not one")},
        {{QStringLiteral("h")}, QStringLiteral("\"h\" is not a Han character")},
        {{s(u"行"), QStringLiteral("--reading"), QStringLiteral("mou5")}, s(u"行 has no reading \"mou5\" (its readings: hang4)")},
        {{s(u"行"), QStringLiteral("--reading"), QStringLiteral("hang4 hong4")},
         QStringLiteral("\"hang4 hong4\" is several readings, not one")},
    };
    for (const auto& c : refused) {
        const test::CliResult result = add(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(result.err, QStringLiteral("tessaly-cli: ") + c.message + QLatin1Char('\n'));
    }
    // None of the refused adds made the list.
    EXPECT_EQ(cli({QStringLiteral("list")}).out, QString());
    // The reading is matched without regard to case and stored as the entry spells it, hang4.
    EXPECT_EQ(add({s(u"行"), QStringLiteral("--reading"), QStringLiteral("HANG4")}).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("show"), s(u"生字本")}).out, s(u"行\thang4\t\n"));
}

// A hostile file adds only its good lines, names each refused one, and says
// so in its exit code; a wrong import is undone by deleting its list.
TEST_P(LearnerCliTest, ImportRefusesBadLinesAndDeleteUndoesIt)
{
    const QString file = QDir(dictionary->folder()).filePath(QStringLiteral("list.csv"));
    // Three lines. The first is a good 行 with hang4. The second has an eleven-character first
    // field. The third asks for a reading 行 does not have here, as the expected messages show.
    test::writeFile(file, "\xe8\xa1\x8c,hang4,,,,ok,\nhello world,,,,,,\n\xe8\xa1\x8c,hong4\n");
    const test::CliResult imported = cli({QStringLiteral("list"), QStringLiteral("import"), QStringLiteral("wrong"), file});
    // The one good line is added, but the refused lines make the exit code 1, and each is named
    // with its file and line number.
    EXPECT_EQ(imported.exitCode, 1);
    EXPECT_EQ(imported.out, QStringLiteral("1 added, 2 lines refused\n"));
    EXPECT_EQ(imported.err, file + QStringLiteral(": line 2: \"hello world\" is 11 characters, not one\n") + file
                                + s(u": line 3: 行 has no reading \"hong4\" (its readings: hang4)\n"));
    EXPECT_EQ(cli({QStringLiteral("list")}).out, QStringLiteral("wrong\t1\n"));

    const test::CliResult deleted = cli({QStringLiteral("list"), QStringLiteral("delete"), QStringLiteral("wrong")});
    EXPECT_EQ(deleted.exitCode, 0) << deleted.err.toStdString();
    // delete removes the list with its items and reports how many there were.
    EXPECT_EQ(deleted.out, QStringLiteral("wrong deleted with its 1 items\n"));
    EXPECT_EQ(cli({QStringLiteral("list")}).out, QString());

    // Nothing good in it: nothing added, no list made.
    test::writeFile(file, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const test::CliResult binary = cli({QStringLiteral("list"), QStringLiteral("import"), QStringLiteral("wrong"), file});
    EXPECT_EQ(binary.exitCode, 1);
    EXPECT_TRUE(binary.err.contains(QStringLiteral("not a list file"))) << binary.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("list")}).out, QString());
    // delete without a list name is a usage error.
    EXPECT_EQ(cli({QStringLiteral("list"), QStringLiteral("delete")}).exitCode, 2);
}

// Exports go only onto a new name or a regular file.
TEST_P(LearnerCliTest, ExportRefusesLinksAndFifos)
{
    ASSERT_EQ(cli({QStringLiteral("list"), QStringLiteral("add"), s(u"生字本"), s(u"行")}).exitCode, 0);
    QTemporaryDir elsewhere;
    const QString victim = elsewhere.filePath(QStringLiteral("victim.txt"));
    test::writeFile(victim, "keep me");
    const QString link = QDir(dictionary->folder()).filePath(QStringLiteral("link.csv"));
    // link.csv is a symbolic link to a file outside the dictionary folder.
    ASSERT_TRUE(QFile::link(victim, link));
    const QString fifo = QDir(dictionary->folder()).filePath(QStringLiteral("fifo.csv"));
    // mkfifo with mode 0600 puts a named pipe at fifo.csv.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString& target : {link, fifo}) {
        const test::CliResult result =
            cli({QStringLiteral("list"), QStringLiteral("export"), s(u"生字本"), QStringLiteral("--csv"), target});
        EXPECT_EQ(result.exitCode, 1);
        // Both are refused with exit 1, and the message names the target and what kind of file it
        // is.
        EXPECT_TRUE(result.err.startsWith(QStringLiteral("tessaly-cli: ") + target + QStringLiteral(" could not be written: it is a")))
            << result.err.toStdString();
    }
    // The link's target keeps its contents, and the link itself is not replaced.
    EXPECT_EQ(test::readFile(victim), "keep me");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// In a folder that cannot be written, the learner's commands say so in the
// program's words, naming the folder; the dictionary goes on.
TEST_P(LearnerCliTest, AReadOnlyFolderIsNamed)
{
    // A 1 MiB disk; mounting it needs root, so elsewhere the test is skipped.
    test::SmallDisk disk(1024 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "only root may mount a small disk";
    // The program folder, its dictionary and settings copied onto the disk.
    QStringList onDisk = test::dictionaryOptions(*dictionary);
    for (const QString& name : QDir(dictionary->folder()).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(QDir(dictionary->folder()).filePath(name), disk.filePath(name)));
    ASSERT_TRUE(disk.makeReadOnly());
    // The value after --data-dir is changed to the disk's path, so the CLI uses the copied files.
    onDisk[onDisk.indexOf(QStringLiteral("--data-dir")) + 1] = disk.path();
    // A lookup still works in the read-only folder.
    EXPECT_EQ(runCli(onDisk + QStringList{QStringLiteral("lookup"), s(u"行")}).exitCode, 0);
    // history, list and list add all need user.sqlite, and each fails with this one message naming
    // the folder.
    const QString expected = QStringLiteral("tessaly-cli: ") + s(u"学习记录文件 user.sqlite 所在的文件夹不能写入：") + disk.path() + QLatin1Char('\n');
    for (const QStringList& command : {QStringList{QStringLiteral("history")}, {QStringLiteral("list")},
                                       {QStringLiteral("list"), QStringLiteral("add"), s(u"生字本"), s(u"行")}}) {
        const test::CliResult result = runCli(onDisk + command);
        EXPECT_EQ(result.exitCode, 1) << command.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(result.err, expected);
    }
}

// A full disk during an export names the file and the cause.
TEST_P(LearnerCliTest, AFullDiskDuringAnExportSaysSo)
{
    // A 64 KiB disk cannot hold a note of 100 KiB characters, so the CSV write runs out of space.
    test::SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "only root may mount a small disk";
    ASSERT_EQ(cli({QStringLiteral("list"), QStringLiteral("add"), s(u"生字本"), s(u"行"), QStringLiteral("--note"),
                   QString(100 * 1024, QLatin1Char('x'))})
                  .exitCode,
              0);
    const QString csv = disk.filePath(QStringLiteral("list.csv"));
    const test::CliResult result =
        cli({QStringLiteral("list"), QStringLiteral("export"), s(u"生字本"), QStringLiteral("--csv"), csv});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, QStringLiteral("tessaly-cli: ") + csv + QStringLiteral(" could not be written: the disk is full\n"));
    // The partly written file is not left behind on the disk.
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files), QStringList());
}

// While another program holds the learner's file, neither a lookup nor a
// sound waits for it: the history entry and the loudness measure are dropped.
TEST_P(LearnerCliTest, ABusyLearnerFileDelaysNoLookupAndNoSound)
{
    // Other characters than the first lookup's, whose repeat the history would fold into one.
    test::addEntry(*db, s(u"香"), QStringLiteral("hoeng1"), 1, s(u"好闻"));
    // 香 and 水 are new characters, so each lookup adds a line of its own unless it is dropped.
    test::addEntry(*db, s(u"水"), QStringLiteral("seoi2"), 1, s(u"水"));
    ASSERT_EQ(cli({QStringLiteral("lookup"), s(u"行")}).exitCode, 0);
    QTemporaryDir runtime;
    // XDG_RUNTIME_DIR and PULSE_SERVER point into an empty temporary folder, so no sound server is
    // reached, while say writes its sentence to a file with --out.
    QProcessEnvironment withoutSound = QProcessEnvironment::systemEnvironment();
    withoutSound.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    withoutSound.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime.filePath(QStringLiteral("none")));
    const QString out = runtime.filePath(QStringLiteral("sentence.wav"));
    struct Run {
        QStringList arguments;
        int exitCode;
    };
    const Run runs[] = {
        {{QStringLiteral("lookup"), s(u"香")}, 0},
        {{QStringLiteral("play"), QStringLiteral("hang4")}, 1}, // measured, then no sound device here
        {{QStringLiteral("say"), s(u"行"), QStringLiteral("--out"), out}, 0},
    };
    {
        // A writing transaction on user.sqlite keeps the file busy through every run in the loop.
        Database holder = Database::openLocal(userFile());
        ScopedTransaction lock(holder, ScopedTransaction::Lock::Writing);
        for (const Run& run : runs) {
            QElapsedTimer timer;
            timer.start();
            const test::CliResult result = runCli(test::dictionaryOptions(*dictionary) + run.arguments, {}, withoutSound);
            const qint64 took = timer.elapsed();
            EXPECT_EQ(result.exitCode, run.exitCode) << result.err.toStdString();
            // Each run must end in under half of kLocalBusyWaitMs, so none of them waited out the
            // busy timeout on the lock.
            EXPECT_LT(took, kLocalBusyWaitMs / 2) << run.arguments.join(u' ').toStdString();
        }
    }
    // Only the 行 lookup made before the lock is in the history; 香 was dropped.
    EXPECT_EQ(cli({QStringLiteral("history")}).out.count(QLatin1Char('\n')), 1) << "nothing kept while held";
    // No loudness measure was stored while the file was held; the measure is found by the hash of
    // the same tone bytes.
    EXPECT_EQ(UserFile::open(userFile()).loudness(recordingHash(test::toneWav(8000, 0.05))), std::nullopt);

    // Free again: both are kept.
    EXPECT_EQ(cli({QStringLiteral("lookup"), s(u"水")}).exitCode, 0);
    // say runs again with the file free, and this time its loudness measure is kept.
    EXPECT_EQ(runCli(test::dictionaryOptions(*dictionary) + runs[2].arguments, {}, withoutSound).exitCode, 0);
    EXPECT_EQ(cli({QStringLiteral("history")}).out.count(QLatin1Char('\n')), 2);
    EXPECT_NE(UserFile::open(userFile()).loudness(recordingHash(test::toneWav(8000, 0.05))), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, LearnerCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
