/*
 * Runs the editing and settings commands of tessaly-cli against a fresh dictionary of each
 * database kind, as separate processes through runCli, then reads the tables back to check what
 * was stored. The fixture puts the options that select the dictionary in front of every command,
 * writes password and recording files into the dictionary's folder, and reads a table's rows
 * ordered by id. Within a test the dictionary is shared, so cases that run in order see earlier
 * writes. That is why a refused case is checked by the value that is still stored. The last test
 * covers usage errors and help text on a local dictionary alone.
 */
#include "storage/Statements.h"
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"
#include "support/WavFixture.h"

#include <QDir>
#include <limits>
#include <gtest/gtest.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// The editing and settings commands on a dictionary of each kind.
class EditCliTest : public test::DictionaryTest {
protected:
    // Adds the options that point at this test's dictionary, so the arguments start at the
    // command.
    test::CliResult cli(const QStringList& arguments)
    {
        return runCli(test::dictionaryOptions(*dictionary) + arguments);
    }
    // Rewrites the password file on every call before running the command with --password-file, so
    // commands that need the administrator password go through.
    test::CliResult asAdministrator(const QStringList& arguments)
    {
        const QString password = QDir(dictionary->folder()).filePath(QStringLiteral("password.txt"));
        test::writeFile(password, "5169470\n");
        return cli(QStringList{QStringLiteral("--password-file"), password} + arguments);
    }
    // Rows come back ordered by id, so the index follows the order in which rows were added.
    std::vector<test::Row> all(const char* table)
    {
        Database database = dictionary->open();
        return test::rows(database, QStringLiteral("select * from %1 order by id").arg(QLatin1String(table)));
    }
    QVariant config(QLatin1String statement)
    {
        Database database = dictionary->open();
        return database.scalar(statement);
    }
    // Writes the bytes into the dictionary's folder and returns the full path to pass as an
    // argument.
    QString file(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(dictionary->folder()).filePath(name);
        test::writeFile(path, bytes);
        return path;
    }
};

TEST_P(EditCliTest, AddEntryAddsRefusesAnExistingOneAndReplacesOnlyTheOptionsGiven)
{
    // The key is given in brackets, yet the output names 许, so the brackets are cleaned from the
    // key before it is stored.
    test::CliResult result = cli({QStringLiteral("add-entry"), QStringLiteral("[许]"), QStringLiteral("--reading"),
                                  QStringLiteral("heoi2"), QStringLiteral("--meaning"), QStringLiteral("义"),
                                  QStringLiteral("--examples"), QStringLiteral("例"), QStringLiteral("--kangxi"),
                                  QStringLiteral("康"), QStringLiteral("--guangyun"), QStringLiteral("广")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("added entry 许 heoi2\n"));

    // The same key and reading again without --replace fails and asks for --replace, and the
    // stored meaning stays as it was.
    result = cli({QStringLiteral("add-entry"), QStringLiteral("许"), QStringLiteral("--reading"), QStringLiteral("heoi2"),
                  QStringLiteral("--meaning"), QStringLiteral("新")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("--replace")));
    EXPECT_EQ(all("zidian1")[0].value("yi").toString(), QStringLiteral("义"));

    // With --replace only the meaning given is changed. The examples and the guangyun value from
    // the first add are kept.
    result = cli({QStringLiteral("add-entry"), QStringLiteral("许"), QStringLiteral("--reading"), QStringLiteral("heoi2"),
                  QStringLiteral("--meaning"), QStringLiteral("新"), QStringLiteral("--replace")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("replaced entry 许 heoi2\n"));
    const auto rows = all("zidian1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("yi").toString(), QStringLiteral("新"));
    EXPECT_EQ(rows[0].value("li").toString(), QStringLiteral("例"));
    EXPECT_EQ(rows[0].value("gy").toString(), QStringLiteral("广"));
}

TEST_P(EditCliTest, AwkwardArgumentsAreStoredAsTyped)
{
    // A 100 KiB text, together with quotes, SQL wildcard characters and a character outside the
    // basic plane, each used both as the entry's reading and meaning and as a reading's key and
    // texts.
    const QString longText(100 * 1024, QLatin1Char('y'));
    for (const QString& text : {QStringLiteral("it's \"q\""), QStringLiteral("100%_"), QStringLiteral("𠀀"), longText}) {
        SCOPED_TRACE(text.left(10).toStdString());
        const test::CliResult entry = cli({QStringLiteral("add-entry"), QStringLiteral("𪚥"), QStringLiteral("--reading"),
                                           text, QStringLiteral("--meaning"), text});
        EXPECT_EQ(entry.exitCode, 0) << entry.err.toStdString();
        const test::CliResult reading = cli({QStringLiteral("add-reading"), text, QStringLiteral("--intro"), text,
                                             QStringLiteral("--characters"), text});
        EXPECT_EQ(reading.exitCode, 0) << reading.err.toStdString();
    }
    const auto entries = all("zidian1");
    // Four texts make four entries under the same character, and entries[3] is the one with the
    // long text.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[3].value("xin").toString(), QStringLiteral("𪚥"));
    EXPECT_EQ(entries[3].value("pinyin").toString(), longText);
    EXPECT_EQ(entries[3].value("yi").toString(), longText);
    const auto readings = all("zidian2");
    ASSERT_EQ(readings.size(), 4u);
    EXPECT_EQ(readings[0].value("yin").toString(), QStringLiteral("its \"q\"")); // apostrophes are cleaned away
    EXPECT_EQ(readings[0].value("intro").toString(), QStringLiteral("it's \"q\""));
    EXPECT_EQ(readings[1].value("yin").toString(), QStringLiteral("100%_"));
    // The reading's key keeps only the first ten characters of the long text, while its characters
    // column keeps all of it.
    EXPECT_EQ(readings[3].value("yin").toString(), longText.left(10));
    EXPECT_EQ(readings[3].value("xin").toString(), longText);
}

TEST_P(EditCliTest, AddReadingStoresEveryReadableEncodingUnchanged)
{
    int n = 0;
    // Each WAV encoding the fixture knows is stored under its own reading r1, r2 and so on, so no
    // case replaces another.
    for (const test::WavEncoding& encoding : test::allWavEncodings()) {
        SCOPED_TRACE(encoding.name);
        const QByteArray wav = test::makeWav(encoding.format, 8000, 1, test::sineTone(8000, 1, 0.05, 330));
        // An empty result would mean the encoding could not be written, and then there would be
        // nothing to store.
        ASSERT_FALSE(wav.isEmpty());
        const QString reading = QStringLiteral("r%1").arg(++n);
        const test::CliResult result = cli({QStringLiteral("add-reading"), reading, QStringLiteral("--recording"),
                                            file(QString::fromUtf8(encoding.name) + QStringLiteral(".wav"), wav)});
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        EXPECT_TRUE(result.out.contains(QStringLiteral("stored the recording of ") + reading));
        Database database = dictionary->open();
        // The stored recording is compared byte for byte with the file, so it is kept without
        // being re-encoded.
        EXPECT_EQ(database.scalar(QStringLiteral("select du from zidian2 where yin=?"), {reading}).toByteArray(), wav);
    }
}

TEST_P(EditCliTest, AddReadingRefusesATextFileAndStoresNothing)
{
    // Text in a file with a .wav name is refused and the message names the file. No row is
    // written, not even the intro.
    const QString notes = file(QStringLiteral("notes.wav"), "plain text renamed");
    const test::CliResult result = cli({QStringLiteral("add-reading"), QStringLiteral("ka5"), QStringLiteral("--intro"),
                                        QStringLiteral("说明"), QStringLiteral("--recording"), notes});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(notes)) << result.err.toStdString();
    EXPECT_TRUE(all("zidian2").empty());
}

TEST_P(EditCliTest, AddReadingRefusesARecordingWithSamplesThatAreNotNumbers)
{
    struct Case {
        const char* name;
        int format;
        float value;
        int exitCode;
    };
    // The exit code also decides how many rows are expected: 1 means refused with none stored, 0
    // means one row. The largest finite float is still a number and is accepted.
    const Case cases[] = {
        {"nan", SF_FORMAT_WAV | SF_FORMAT_FLOAT, std::numeric_limits<float>::quiet_NaN(), 1},
        {"inf", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, std::numeric_limits<float>::infinity(), 1},
        {"minus_inf", SF_FORMAT_WAV | SF_FORMAT_FLOAT, -std::numeric_limits<float>::infinity(), 1},
        {"largest", SF_FORMAT_WAV | SF_FORMAT_FLOAT, std::numeric_limits<float>::max(), 0}, // a number still
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One bad sample, the last: the whole recording is checked, not its start.
        std::vector<float> samples = test::sineTone(8000, 1, 0.05, 330);
        samples.back() = c.value;
        const QString path = file(QString::fromUtf8(c.name) + QStringLiteral(".wav"), test::makeWav(c.format, 8000, 1, samples));
        const QString reading = QString::fromUtf8(c.name);
        const test::CliResult result = cli({QStringLiteral("add-reading"), reading, QStringLiteral("--recording"), path});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        Database database = dictionary->open();
        EXPECT_EQ(database.scalar(QStringLiteral("select count(*) from zidian2 where yin=?"), {reading}).toInt(),
                  c.exitCode == 0 ? 1 : 0);
        if (c.exitCode != 0) {
            EXPECT_TRUE(result.err.contains(QStringLiteral("录音含有非数值的采样（NaN或无穷大），未上传：") + path))
                << result.err.toStdString();
        }
    }
}

TEST_P(EditCliTest, AddReadingReplacesOnlyWithReplace)
{
    // An existing reading with a recording, characters and an intro, so the test can show which
    // parts survive.
    addReading(QStringLiteral("ka5"), QByteArray("old"), QStringLiteral("家"), QStringLiteral("说明"));
    const QByteArray wav = test::toneWav();
    const QStringList arguments{QStringLiteral("add-reading"), QStringLiteral("ka5"), QStringLiteral("--recording"),
                                file(QStringLiteral("ka5.wav"), wav)};
    // Without --replace the command fails and the old recording bytes stay.
    EXPECT_EQ(cli(arguments).exitCode, 1);
    EXPECT_EQ(all("zidian2")[0].value("du").toByteArray(), QByteArray("old"));
    // With --replace the recording becomes the new file, and the intro that was not given is kept.
    const test::CliResult result = cli(arguments + QStringList{QStringLiteral("--replace")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    const auto rows = all("zidian2");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].value("du").toByteArray(), wav);
    EXPECT_EQ(rows[0].value("intro").toString(), QStringLiteral("说明"));
}

TEST_P(EditCliTest, SetVersionAcceptsOnlyMajorMinorAndKeepsItAsText)
{
    struct Case {
        const char* answer;
        int exitCode;
        const char* stored;
    };
    // Cases share the stored value, so a refused answer leaves the one set before it: 1.5 remains
    // after the four refusals. "1.10" stays "1.10" and is not read as the number 1.1.
    for (const Case& c : {Case{"1.10", 0, "1.10"}, Case{"1.5", 0, "1.5"}, Case{"1.", 1, "1.5"}, Case{"a.b", 1, "1.5"},
                          Case{" 1.5", 1, "1.5"}, Case{"1.4.2", 1, "1.5"}, Case{"2.0", 0, "2.0"}}) {
        SCOPED_TRACE(c.answer);
        const test::CliResult result = asAdministrator({QStringLiteral("set-version"), QString::fromUtf8(c.answer)});
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_EQ(config(sql::kLatestVersion).toString(), QString::fromUtf8(c.stored));
    }
    // A different password, written into another file, is refused with exit 1, and the version
    // stays 2.0.
    test::writeFile(QDir(dictionary->folder()).filePath(QStringLiteral("wrong.txt")), "5169471\n");
    const test::CliResult wrong = cli({QStringLiteral("--password-file"),
                                       QDir(dictionary->folder()).filePath(QStringLiteral("wrong.txt")),
                                       QStringLiteral("set-version"), QStringLiteral("3.0")});
    EXPECT_EQ(wrong.exitCode, 1);
    EXPECT_EQ(config(sql::kLatestVersion).toString(), QStringLiteral("2.0"));
}

// Only the first line of a password file, or of standard input, is read, and
// only up to its bound.
TEST_P(EditCliTest, ReadsThePasswordFromTheFirstLineUpToItsBound)
{
    struct Case {
        QByteArray given;
        int exitCode; // 0 right, 1 wrong, 2 refused
    };
    // Only the first line is read, and it ends at \n or \r\n. Up to 1024 bytes the line is
    // compared, so a long line is simply a wrong password. At 1025 the line is refused with exit
    // 2, with or without a newline.
    const Case cases[] = {
        {"5169470\n", 0},
        {"5169470\r\n", 0},
        {"5169470", 0},
        {"5169470\nanother line\n", 0},
        {"\n5169470\n", 1},
        {QByteArray("5169470\0\n", 9), 1}, // a NUL belongs to the line, not to its end
        {QByteArray(1024, 'x') + "\n", 1},
        {QByteArray(1024, 'x'), 1},
        {QByteArray(1025, 'x') + "\n", 2},
        {QByteArray(1025, 'x'), 2},
    };
    const QString password = QDir(dictionary->folder()).filePath(QStringLiteral("password.txt"));
    const QStringList setVersion{QStringLiteral("set-version"), QStringLiteral("1.5")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.left(20).toStdString());
        test::writeFile(password, c.given);
        const test::CliResult fromFile = cli(QStringList{QStringLiteral("--password-file"), password} + setVersion);
        EXPECT_EQ(fromFile.exitCode, c.exitCode) << fromFile.err.toStdString();
        // The same bytes typed on standard input give the same exit codes. The message for an
        // over-long input counts characters, while the file's message counts bytes.
        const test::CliResult typed = runCli(test::dictionaryOptions(*dictionary) + setVersion, c.given);
        EXPECT_EQ(typed.exitCode, c.exitCode) << typed.err.toStdString();
        if (c.exitCode != 2)
            continue;
        EXPECT_TRUE(fromFile.err.contains(
            QStringLiteral("cannot read the password file %1: a line is longer than 1024 bytes").arg(password)))
            << fromFile.err.toStdString();
        EXPECT_TRUE(typed.err.contains(QStringLiteral("the password given is longer than 1024 characters")))
            << typed.err.toStdString();
    }
}

TEST_P(EditCliTest, SetGapKeepsTo16Bits)
{
    struct Case {
        QStringList arguments;
        int exitCode;
        int stored;
    };
    const QString dashes = QStringLiteral("--");
    // Cases run in order on one stored value. A value past the 16-bit range is refused, and the
    // previous bound stays. A fraction is rounded down, so 600.7 becomes 600 and -0.5 becomes -1.
    // Non-numbers are usage errors that leave -1. "--" keeps a negative number from being read as
    // an option.
    for (const Case& c : {Case{{QStringLiteral("32767")}, 0, 32767}, Case{{QStringLiteral("32768")}, 1, 32767},
                          Case{{dashes, QStringLiteral("-32768")}, 0, -32768},
                          Case{{dashes, QStringLiteral("-32769")}, 1, -32768},
                          Case{{QStringLiteral("600.7")}, 0, 600}, Case{{dashes, QStringLiteral("-0.5")}, 0, -1},
                          Case{{QStringLiteral("abc")}, 2, -1}}) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const test::CliResult result = cli(QStringList{QStringLiteral("set-gap")} + c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        EXPECT_EQ(config(sql::kReadingGap).toInt(), c.stored);
    }
}

// An entry without a reading could never be found again by its key: an empty
// --reading is a usage error, a blank one is refused, and nothing is written.
TEST_P(EditCliTest, AddEntryRefusesAnEmptyReading)
{
    const struct {
        QString reading;
        int exitCode;
    } cases[] = {{QString(), 2}, {QStringLiteral(" "), 1}, {QStringLiteral("\t "), 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reading.toStdString());
        // Running each case twice shows that the first refusal left nothing behind that would
        // change the second.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const test::CliResult result =
                cli({QStringLiteral("add-entry"), QStringLiteral("许"), QStringLiteral("--reading"), c.reading});
            EXPECT_EQ(result.exitCode, c.exitCode);
            if (c.exitCode == 1)
                EXPECT_EQ(result.err, QStringLiteral("tessaly-cli: 请填写拼音\n"));
        }
        Database database = dictionary->open();
        EXPECT_EQ(database.scalar(sql::kCountEntries).toInt(), 0);
    }
}

// Blank keys and control characters are refused by every command that
// writes a key, with the reason, and nothing is written.
TEST_P(EditCliTest, BlankOrControlKeysAreRefusedAndNothingIsWritten)
{
    {
        Database database = dictionary->open();
        // One entry exists before the cases, so the check at the end can show the count stays at
        // one.
        test::addEntry(database, QStringLiteral("我"), QStringLiteral("ngo5"), 1, QStringLiteral("义"));
    }
    const QString reading = QStringLiteral("--reading");
    const struct {
        QStringList arguments;
        const char* refusal;
    } cases[] = {
        {{QStringLiteral("add-polyphone"), QStringLiteral("我"), QStringLiteral("   ")}, "读音不能是空白"},
        {{QStringLiteral("add-polyphone"), QStringLiteral(" "), QStringLiteral("ngo4")}, "字形不能是空白"},
        {{QStringLiteral("add-reading"), QStringLiteral("   ")}, "拼音不能是空白"},
        {{QStringLiteral("add-reading"), QStringLiteral("ngo\t5")}, "拼音含有控制字符"},
        {{QStringLiteral("add-entry"), QStringLiteral("甲"), reading, QStringLiteral("\x01\x02")}, "拼音含有控制字符"},
        {{QStringLiteral("add-entry"), QStringLiteral(" "), reading, QStringLiteral("gaap3")}, "字形不能是空白"},
        {{QStringLiteral("add-entry"), QStringLiteral("\x01"), reading, QStringLiteral("gaap3")}, "字形含有控制字符"},
        {{QStringLiteral("add-entry"), QStringLiteral("\t"), reading, QStringLiteral("gaap3")}, "字形含有控制字符"},
        {{QStringLiteral("add-phrase"), QStringLiteral("我"), QStringLiteral("我\n们"), QStringLiteral("ngo5")},
         "词组含有控制字符"},
    };
    for (const auto& c : cases) {
        // The trace prints the arguments in hex, so control characters in a failing case can be
        // read.
        SCOPED_TRACE(c.arguments.join(u' ').toUtf8().toHex().toStdString());
        const test::CliResult result = cli(c.arguments);
        EXPECT_EQ(result.exitCode, 1) << result.out.toStdString();
        EXPECT_TRUE(result.err.contains(QString::fromUtf8(c.refusal))) << result.err.toStdString();
    }
    // Each table keeps what it held before the refused commands.
    EXPECT_EQ(all("zidian1").size(), 1u);
    EXPECT_TRUE(all("zidian2").empty());
    EXPECT_TRUE(all("zidian3").empty());
}

// Every test above runs once for each database kind, and kindName gives each run its name.
INSTANTIATE_TEST_SUITE_P(BothDatabases, EditCliTest, TESSALY_BOTH_DATABASES, test::kindName);

TEST(EditCliUsageTest, UsageErrorsAndHelp)
{
    test::TestDictionary dictionary(DatabaseKind::Local);
    const QStringList local{QStringLiteral("--data-dir"), dictionary.folder()};
    // A required argument is missing in each of these, so each is a usage error with exit 2.
    EXPECT_EQ(runCli(local + QStringList{QStringLiteral("add-entry"), QStringLiteral("许")}).exitCode, 2);
    EXPECT_EQ(runCli(local + QStringList{QStringLiteral("add-reading")}).exitCode, 2);
    EXPECT_EQ(runCli(local + QStringList{QStringLiteral("set-gap")}).exitCode, 2);
    // A key that cleans down to nothing is refused, not stored empty.
    EXPECT_EQ(runCli(local + QStringList{QStringLiteral("add-entry"), QStringLiteral("["), QStringLiteral("--reading"),
                                         QStringLiteral("a1")})
                  .exitCode,
              1);
    // The words each command's help must contain, namely its options and the form of the value it
    // takes.
    const struct {
        const char* command;
        QStringList mentions;
    } helps[]{{"add-entry", {"--reading", "--meaning", "--examples", "--kangxi", "--guangyun", "--replace"}},
              {"add-reading", {"--intro", "--characters", "--recording", "--replace"}},
              {"set-version", {"X.Y", "administrator"}},
              {"set-gap", {"MS", "-32768"}}};
    for (const auto& help : helps) {
        const test::CliResult result = runCli(local + QStringList{QString::fromUtf8(help.command), QStringLiteral("--help")});
        EXPECT_EQ(result.exitCode, 0);
        for (const QString& mention : help.mentions)
            EXPECT_TRUE(result.out.contains(mention)) << help.command << " " << mention.toStdString();
    }
    // The global help, given without a dictionary, must name each editing command.
    const test::CliResult all = runCli({QStringLiteral("--help")});
    for (const char* command : {"add-entry", "add-reading", "set-version", "set-gap"})
        EXPECT_TRUE(all.out.contains(QLatin1String(command))) << command;
}

} // namespace
