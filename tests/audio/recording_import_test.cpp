/*
 * Tests loading WAV recordings from the dictionary's sound folder into the readings table, on both
 * database kinds. readingOfFileName takes a file's reading from its name up to the first dot;
 * importRecordings lists the folder's .wav files in any letter case, takes them in name order
 * ignoring case, replaces the recording of the first row whose reading matches without case or
 * else adds a row, and reports each imported file to a progress callback. Skipped files are
 * collected in a RecordingImportReport whose summary and text count and name them. Further tests
 * cover names that are not UTF-8, files that are not audio or hold NaN samples, a file vanishing
 * mid-run, a 50 MiB clip, two imports at once and a locked local file.
 */
#include "audio/RecordingImport.h"

#include "audio/DecodedAudio.h"
#include "storage/DatabaseError.h"
#include "support/TestStatements.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"
#include "support/WavFixture.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtEndian>
#include <array>
#include <cstdio>
#include <latch>
#include <limits>
#include <thread>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(ReadingOfFileName, IsTheNameUpToTheFirstDot)
{
    // A name with no text before its first dot gives the empty text, which must never be a null
    // one.
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("ka5.wav"), QStringLiteral("ka5")},
        {QStringLiteral("ka5.take2.wav"), QStringLiteral("ka5")},
        {QStringLiteral("KA5.WAV"), QStringLiteral("KA5")},
        {QStringLiteral(".wav"), QStringLiteral("")},
        {QStringLiteral(".x.wav"), QStringLiteral("")},
    };
    for (const auto& [name, reading] : cases) {
        EXPECT_EQ(readingOfFileName(name), reading) << name.toStdString();
        // A null text would be stored as NULL, a key no lookup finds.
        EXPECT_FALSE(readingOfFileName(name).isNull()) << name.toStdString();
    }
}

QByteArray clip(double hertz) { return test::toneWav(8000, 0.1, hertz); }

// The fixed seed 11 makes the bytes repeatable; whole words are written little-endian so every
// machine gets the same bytes, and the last 0 to 3 bytes are filled one at a time.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(11);
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4)
        qToLittleEndian(generator.generate(), bytes.data() + i);
    for (; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// A 16-bit mono PCM WAV file of about `size` bytes, written without holding
// its samples as floats.
QByteArray largePcmWav(qsizetype size)
{
    // A header with no samples, whose size fields are patched below for the random data appended
    // after it.
    const QByteArray header = test::makeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, {});
    // Rounded down to an even count because each 16-bit mono frame takes two bytes; with a 44-byte
    // header, a size of 1001 gives 957 rounded to 956.
    const quint32 dataSize = quint32(size - header.size()) & ~1u;
    QByteArray wav = header;
    // The RIFF size at offset 4 counts everything after its own eight-byte tag and size field.
    qToLittleEndian(quint32(header.size() - 8 + dataSize), wav.data() + 4);
    // Relies on the header ending with the data chunk's size field.
    qToLittleEndian(dataSize, wav.data() + header.size() - 4);
    wav += randomBytes(dataSize);
    return wav;
}

// One readings row as kAllReadings returns it; QVariant keeps NULL characters and intro apart from
// empty ones.
struct ReadingRow {
    QString reading;
    QVariant recording;
    QVariant characters;
    QVariant intro;
};

class RecordingImportTest : public test::DictionaryTest {
protected:
    void prepare() override { soundFolder_ = QDir(dictionary->folder()).filePath(QStringLiteral("sound")); }

    void addFile(const QString& name, const QByteArray& bytes)
    {
        test::writeFile(QDir(soundFolder_).filePath(name), bytes);
    }

    RecordingImportReport runImport()
    {
        Database database = dictionary->open();
        // Each progress call is logged as the examined count, a slash and the title for the
        // imported count and name, so examining 5 files while importing 1 gives a line starting
        // 5/1).
        return importRecordings(database, soundFolder_, [this](qint64 examined, qint64 imported, const QString& name) {
            progress_ << QString::number(examined) + QLatin1Char('/') + importProgressTitle(imported, name);
        });
    }

    std::vector<ReadingRow> allReadings()
    {
        Database database = dictionary->open();
        std::vector<ReadingRow> rows;
        for (const test::Row& row : test::rows(database, sql::kAllReadings))
            rows.push_back({row.value(QStringLiteral("yin")).toString(), row.value(QStringLiteral("du")),
                            row.value(QStringLiteral("xin")), row.value(QStringLiteral("intro"))});
        return rows;
    }

    QString soundFolder_;
    QStringList progress_;
};

TEST(RecordingImportReport, NamesAtMostTenSkippedFiles)
{
    RecordingImportReport report;
    // Twelve skipped names: the text names the first ten and ends with the total of twelve.
    report.listed = 12;
    for (int i = 1; i <= 12; ++i)
        report.notAudio << QStringLiteral("junk%1.wav").arg(i);
    EXPECT_EQ(report.text(), QStringLiteral("共搜索文件12个，成功处理wav格式录音0个\r\n不是可读的音频，未导入："
                                            "junk1.wav、junk2.wav、junk3.wav、junk4.wav、junk5.wav、junk6.wav、"
                                            "junk7.wav、junk8.wav、junk9.wav、junk10.wav 等12个"));
}

TEST_P(RecordingImportTest, ReplacesTheFirstRowsRecordingAndAddsMissingReadings)
{
    const QByteArray oldClip = clip(220);
    // Two rows share ka5; only the first, with its characters and intro, should take the new clip.
    addReading(QStringLiteral("ka5"), oldClip, QStringLiteral("卡"), QStringLiteral("note"));
    addReading(QStringLiteral("ka5"), oldClip, QStringLiteral("咖"), QString());
    const QByteArray ka5 = clip(440);
    const QByteArray xyz9 = clip(660);
    addFile(QStringLiteral("xyz9.wav"), xyz9);
    addFile(QStringLiteral("ka5.wav"), ka5);

    const RecordingImportReport report = runImport();

    EXPECT_EQ(report.text(), QStringLiteral("共搜索文件2个，成功处理wav格式录音2个"));
    // ka5.wav is imported before xyz9.wav although it was written after it, since files go in name
    // order.
    EXPECT_EQ(progress_, (QStringList{QStringLiteral("1/1)正在处理:ka5.wav"), QStringLiteral("2/2)正在处理:xyz9.wav")}));
    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].reading, QStringLiteral("ka5"));
    EXPECT_TRUE(rows[0].recording.toByteArray() == ka5);
    EXPECT_EQ(rows[0].characters.toString(), QStringLiteral("卡"));
    EXPECT_EQ(rows[0].intro.toString(), QStringLiteral("note"));
    EXPECT_TRUE(rows[1].recording.toByteArray() == oldClip) << "only the first row of the reading changes";
    EXPECT_EQ(rows[2].reading, QStringLiteral("xyz9"));
    EXPECT_TRUE(rows[2].recording.toByteArray() == xyz9);
    // A reading with no row gets a new one holding only the reading and its recording.
    EXPECT_TRUE(rows[2].characters.isNull());
    EXPECT_TRUE(rows[2].intro.isNull());
}

TEST_P(RecordingImportTest, UpperCaseFileNameUpdatesTheLowerCaseReading)
{
    addReading(QStringLiteral("ka5"), clip(220), QStringLiteral("卡"), QString());
    const QByteArray ka5 = clip(440);
    addFile(QStringLiteral("KA5.WAV"), ka5);

    EXPECT_EQ(runImport().imported, 1);

    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 1u);
    // The match ignores case, and the updated row takes the file's spelling of the reading.
    EXPECT_EQ(rows[0].reading, QStringLiteral("KA5"));
    EXPECT_TRUE(rows[0].recording.toByteArray() == ka5);
    EXPECT_EQ(rows[0].characters.toString(), QStringLiteral("卡"));
}

TEST_P(RecordingImportTest, FileNamedDotWavGivesAnEmptyReadingFoundAgainByTheNextRun)
{
    addFile(QStringLiteral(".wav"), clip(440));

    EXPECT_EQ(runImport().text(), QStringLiteral("共搜索文件1个，成功处理wav格式录音1个"));
    const QByteArray later = clip(660);
    // Removing .wav leaves .x.wav as the only file; it maps to the same empty reading and must
    // update that row, not add one.
    QFile::remove(QDir(soundFolder_).filePath(QStringLiteral(".wav")));
    addFile(QStringLiteral(".x.wav"), later);
    EXPECT_EQ(runImport().imported, 1);

    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 1u) << "the second run updates the row of the first";
    EXPECT_TRUE(rows[0].reading.isEmpty());
    EXPECT_TRUE(rows[0].recording.toByteArray() == later);
    Database database = dictionary->open();
    EXPECT_FALSE(database.scalar(sql::kFirstIdOfReading, {QStringLiteral("")}).isNull())
        << "stored as the empty text, not NULL";
}

// Writes a file whose name is given as raw bytes, which need not be UTF-8.
void writeRawNamedFile(const QString& folder, const QByteArray& name, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    // The raw bytes are joined to the encoded folder and opened with fopen, so no Unicode
    // conversion touches the name.
    const QByteArray path = QFile::encodeName(folder) + '/' + name;
    FILE* file = std::fopen(path.constData(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), file);
    std::fclose(file);
}

TEST_P(RecordingImportTest, NamesThatAreNotUtf8AreCountedAndNamedEscaped)
{
    writeRawNamedFile(soundFolder_, QByteArray("\xff\xfe.wav"), clip(440));
    writeRawNamedFile(soundFolder_, QByteArray("ka\xe9.WAV"), clip(440));
    writeRawNamedFile(soundFolder_, QByteArray("\xe5\x8d\xa1.wav"), clip(440)); // 卡, valid UTF-8
    writeRawNamedFile(soundFolder_, QByteArray("\xe5\x8d.wav"), clip(440));     // 卡 cut short

    const RecordingImportReport report = runImport();

    // Bad names are counted as listed but skipped, and shown with each invalid byte escaped, in
    // sorted order.
    EXPECT_EQ(report.text(), QStringLiteral("共搜索文件4个，成功处理wav格式录音1个\r\n"
                                            "文件名不是UTF-8，未导入：\\xe5\\x8d.wav、\\xff\\xfe.wav、ka\\xe9.WAV"));
    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reading, QStringLiteral("卡"));
}

TEST_P(RecordingImportTest, SkipsNumberedClipsAndNamesFilesThatAreNotAudio)
{
    // Five of these are listed: 1.wav, 12.WAV, empty.wav, junk.wav and ka5.wav; the .txt file and
    // the sub.wav folder are not, and the numbered clips are skipped without being named.
    addFile(QStringLiteral("1.wav"), clip(440));
    addFile(QStringLiteral("12.WAV"), clip(440));
    addFile(QStringLiteral("junk.wav"), randomBytes(4096));
    addFile(QStringLiteral("empty.wav"), QByteArray());
    addFile(QStringLiteral("ka5.wav"), clip(440));
    addFile(QStringLiteral("ka6.txt"), clip(440));
    addFile(QStringLiteral("sub.wav/ka7.wav"), clip(440));

    const RecordingImportReport report = runImport();

    EXPECT_EQ(report.summary(), QStringLiteral("共搜索文件5个，成功处理wav格式录音1个"));
    EXPECT_EQ(report.text(), QStringLiteral("共搜索文件5个，成功处理wav格式录音1个\r\n"
                                            "不是可读的音频，未导入：empty.wav、junk.wav"));
    // ka5.wav is the fifth file examined and the first imported, hence 5/1.
    EXPECT_EQ(progress_, QStringList{QStringLiteral("5/1)正在处理:ka5.wav")});
    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reading, QStringLiteral("ka5"));
}

// Files are taken in name order whatever their letter case, so the file that
// wins a reading named twice is the same on every machine: the later one.
TEST_P(RecordingImportTest, TakesFilesInNameOrderIgnoringLetterCase)
{
    const QByteArray first = clip(440);
    const QByteArray later = clip(660);
    // Byte order would put the upper-case names first.
    addFile(QStringLiteral("c.wav"), clip(440));
    // Compared without case, ka5.wav and KA5.x.wav first differ at w against x, so KA5.x.wav comes
    // last and its clip wins.
    addFile(QStringLiteral("KA5.x.wav"), later);
    addFile(QStringLiteral("a.wav"), clip(440));
    addFile(QStringLiteral("ka5.wav"), first);
    addFile(QStringLiteral("B.wav"), clip(440));

    EXPECT_EQ(runImport().imported, 5);

    EXPECT_EQ(progress_, (QStringList{QStringLiteral("1/1)正在处理:a.wav"), QStringLiteral("2/2)正在处理:B.wav"),
                                      QStringLiteral("3/3)正在处理:c.wav"), QStringLiteral("4/4)正在处理:ka5.wav"),
                                      QStringLiteral("5/5)正在处理:KA5.x.wav")}));
    const std::vector<ReadingRow> rows = allReadings();
    const auto ka5 = std::find_if(rows.begin(), rows.end(), [](const ReadingRow& row) {
        return row.reading.compare(QStringLiteral("ka5"), Qt::CaseInsensitive) == 0;
    });
    ASSERT_NE(ka5, rows.end());
    // Five files but four rows, because ka5.wav and KA5.x.wav share one reading.
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_TRUE(ka5->recording.toByteArray() == later) << "KA5.x.wav comes after ka5.wav";
}

TEST_P(RecordingImportTest, SkipsAndNamesRecordingsWithSamplesThatAreNotNumbers)
{
    const auto withLast = [](int format, float value) {
        std::vector<float> samples = test::sineTone(8000, 1, 0.05, 330);
        samples.back() = value;
        return test::makeWav(format, 8000, 1, samples);
    };
    // A NaN in 32-bit floats and a negative infinity in 64-bit doubles are both refused, while the
    // finite 0.5 file is imported.
    addFile(QStringLiteral("nan1.wav"), withLast(SF_FORMAT_WAV | SF_FORMAT_FLOAT, std::numeric_limits<float>::quiet_NaN()));
    addFile(QStringLiteral("inf1.wav"), withLast(SF_FORMAT_WAV | SF_FORMAT_DOUBLE, -std::numeric_limits<float>::infinity()));
    addFile(QStringLiteral("ka5.wav"), withLast(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 0.5f));

    const RecordingImportReport report = runImport();

    EXPECT_EQ(report.text(), QStringLiteral("共搜索文件3个，成功处理wav格式录音1个\r\n"
                                            "含有非数值的采样（NaN或无穷大），未导入：inf1.wav、nan1.wav"));
    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reading, QStringLiteral("ka5"));
}

TEST_P(RecordingImportTest, ImportingTwiceAddsNoRow)
{
    const QByteArray ka5 = clip(440);
    addFile(QStringLiteral("ka5.wav"), ka5);
    addFile(QStringLiteral("ka6.wav"), clip(660));

    runImport();
    // The second run replaces the recordings the first one stored and still counts both as
    // imported.
    const RecordingImportReport again = runImport();

    EXPECT_EQ(again.imported, 2);
    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].recording.toByteArray() == ka5);
}

TEST_P(RecordingImportTest, MissingOrEmptyFolderImportsNothing)
{
    // The folder does not exist yet; the next run finds it created but empty.
    EXPECT_EQ(runImport().text(), QStringLiteral("共搜索文件0个，成功处理wav格式录音0个"));
    ASSERT_TRUE(QDir().mkpath(soundFolder_));
    EXPECT_EQ(runImport().text(), QStringLiteral("共搜索文件0个，成功处理wav格式录音0个"));
    EXPECT_TRUE(allReadings().empty());
}

TEST_P(RecordingImportTest, UnreadableFileStopsTheImportThereKeepingEarlierFiles)
{
    addFile(QStringLiteral("a1.wav"), clip(440));
    addFile(QStringLiteral("b1.wav"), clip(440));
    addFile(QStringLiteral("c1.wav"), clip(440));
    Database database = dictionary->open();

    // b1.wav vanishes after it was listed.
    const auto removeNextFile = [this](qint64, qint64, const QString& name) {
        // The callback runs as a1.wav is reported, so b1.wav is gone by the time the import
        // reaches it.
        if (name == QStringLiteral("a1.wav"))
            QFile::remove(QDir(soundFolder_).filePath(QStringLiteral("b1.wav")));
    };
    try {
        static_cast<void>(importRecordings(database, soundFolder_, removeNextFile));
        FAIL() << "the import went on past an unreadable file";
    } catch (const RecordingImportError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("b1.wav"))) << error.message().toStdString();
        // The error names the file and how many were imported before it, and a1's row stays
        // stored.
        EXPECT_TRUE(error.message().endsWith(QStringLiteral("此前已导入1个文件"))) << error.message().toStdString();
    }
    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].reading, QStringLiteral("a1"));
}

TEST_P(RecordingImportTest, LargeRecordingIsStoredByteForByte)
{
    const QByteArray large = largePcmWav(50 * 1024 * 1024);
    const std::optional<DecodedAudio> decoded = test::decodeWav(large);
    ASSERT_TRUE(decoded.has_value());
    // Two bytes per frame gives about 25 Mi frames, less a little for the header.
    ASSERT_GT(decoded->frames(), 25 * 1024 * 1024 - 100);
    addFile(QStringLiteral("ka5.wav"), large);

    EXPECT_EQ(runImport().imported, 1);

    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].recording.toByteArray() == large);
}

// Two imports of the same folder at once, each on its own connection and
// thread, started together so that their lookups of each name meet: every
// reading must end up in exactly one row. The local file has one writer at a
// time, and an import that keeps it busy may outlast the other's wait: that
// one then stops saying the file is locked, having added no duplicate.
TEST_P(RecordingImportTest, TwoImportsAtOnceAddEachReadingOnce)
{
    constexpr int kFiles = 1000;
    constexpr int kTrials = 3;
    const QByteArray bytes = test::toneWav(8000, 0.005);
    for (int i = 0; i < kFiles; ++i)
        addFile(QStringLiteral("r%1.wav").arg(i, 4, 10, QLatin1Char('0')), bytes);

    for (int trial = 0; trial < kTrials; ++trial) {
        // A new dictionary per trial; both threads import the fixture's same sound folder into it.
        test::TestDictionary fresh(GetParam());
        // Each thread opens its connection and then waits here, so both imports start together.
        std::latch start(2);
        std::array<QString, 2> failures;
        std::vector<std::thread> imports;
        for (QString& failure : failures) {
            // Each thread writes only its own element of failures, through the reference bound by
            // the loop.
            imports.emplace_back([&] {
                try {
                    Database database = fresh.open();
                    start.arrive_and_wait();
                    static_cast<void>(importRecordings(database, soundFolder_));
                } catch (const RecordingImportError& error) {
                    failure = error.message();
                } catch (const DatabaseError& error) {
                    failure = error.message();
                }
            });
        }
        for (std::thread& import : imports)
            import.join();
        for (const QString& failure : failures) {
            // Only the local kind may lose a run to the lock; any other failure fails the test.
            if (GetParam() == DatabaseKind::Local && failure.startsWith(QStringLiteral("database is locked")))
                continue;
            ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        }
        EXPECT_TRUE(failures[0].isEmpty() || failures[1].isEmpty()) << "one import always finishes";
        Database database = fresh.open();
        // Exactly one row per file means neither run added a duplicate.
        EXPECT_EQ(database.scalar(sql::kCountReadings).toLongLong(), kFiles) << "trial " << trial;
        for (const char* name : {"r0000", "r0500", "r0999"})
            EXPECT_FALSE(database.scalar(sql::kFirstIdOfReading, {QString::fromLatin1(name)}).isNull());
    }
}

// Another program writing to the local file: the import waits a little, then
// says the file is locked and how far it got.
TEST(RecordingImportOnLockedFile, SaysTheDatabaseIsLocked)
{
    test::TestDictionary dictionary(DatabaseKind::Local);
    const QString folder = QDir(dictionary.folder()).filePath(QStringLiteral("sound"));
    test::writeFile(QDir(folder).filePath(QStringLiteral("ka5.wav")), clip(440));
    Database writer = dictionary.open();
    // While the callback runs, the writer holds the lock for key ka5 in zidian2, and the import
    // uses a second connection.
    writer.withKeyLocked(QStringLiteral("zidian2"), QStringLiteral("ka5"), [&] {
        Database database = dictionary.open();
        try {
            static_cast<void>(importRecordings(database, folder));
            ADD_FAILURE() << "the import wrote to a locked file";
        } catch (const RecordingImportError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("database is locked"))) << error.message().toStdString();
            // Nothing was imported before the lock stopped the run, hence the count of zero.
            EXPECT_TRUE(error.message().endsWith(QStringLiteral("此前已导入0个文件"))) << error.message().toStdString();
        }
    });
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, RecordingImportTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
