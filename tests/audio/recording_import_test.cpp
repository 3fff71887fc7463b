#include "audio/RecordingImport.h"

#include "audio/DecodedAudio.h"
#include "base/Error.h"
#include "storage/Statements.h"
#include "support/DictionaryTest.h"
#include "support/WavFixture.h"

#include <QDir>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

TEST(ReadingOfFileName, IsTheNameUpToTheFirstDot)
{
    const std::vector<std::pair<QString, QString>> cases{
        {QStringLiteral("ka5.wav"), QStringLiteral("ka5")},
        {QStringLiteral("ka5.take2.wav"), QStringLiteral("ka5")},
        {QStringLiteral("KA5.WAV"), QStringLiteral("KA5")},
        {QStringLiteral(".wav"), QString()},
    };
    for (const auto& [name, reading] : cases)
        EXPECT_EQ(readingOfFileName(name), reading) << name.toStdString();
}

QByteArray clip(double hertz) { return test::toneWav(8000, 0.1, hertz); }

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
    const QByteArray header = test::makeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, {});
    const quint32 dataSize = quint32(size - header.size()) & ~1u;
    QByteArray wav = header;
    qToLittleEndian(quint32(header.size() - 8 + dataSize), wav.data() + 4);
    qToLittleEndian(dataSize, wav.data() + header.size() - 4);
    wav += randomBytes(dataSize);
    return wav;
}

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
        return importRecordings(database, soundFolder_, [this](qint64 examined, qint64 imported, const QString& name) {
            progress_ << QString::number(examined) + QLatin1Char('/') + importProgressTitle(imported, name);
        });
    }

    std::vector<ReadingRow> allReadings()
    {
        Database database = dictionary->open();
        std::vector<ReadingRow> rows;
        for (const QSqlRecord& row : database.rows(sql::kAllReadings))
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
    report.listed = 12;
    for (int i = 1; i <= 12; ++i)
        report.notAudio << QStringLiteral("junk%1.wav").arg(i);
    EXPECT_EQ(report.text(), QStringLiteral("共搜索文件12个，成功处理wav格式图片0个\r\n不是可读的音频，未导入："
                                            "junk1.wav、junk2.wav、junk3.wav、junk4.wav、junk5.wav、junk6.wav、"
                                            "junk7.wav、junk8.wav、junk9.wav、junk10.wav 等12个"));
}

TEST_P(RecordingImportTest, ReplacesTheFirstRowsRecordingAndAddsMissingReadings)
{
    const QByteArray oldClip = clip(220);
    addReading(QStringLiteral("ka5"), oldClip, QStringLiteral("卡"), QStringLiteral("note"));
    addReading(QStringLiteral("ka5"), oldClip, QStringLiteral("咖"), QString());
    const QByteArray ka5 = clip(440);
    const QByteArray xyz9 = clip(660);
    addFile(QStringLiteral("xyz9.wav"), xyz9);
    addFile(QStringLiteral("ka5.wav"), ka5);

    const RecordingImportReport report = runImport();

    EXPECT_EQ(report.text(), QStringLiteral("共搜索文件2个，成功处理wav格式图片2个"));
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
    EXPECT_EQ(rows[0].reading, QStringLiteral("KA5"));
    EXPECT_TRUE(rows[0].recording.toByteArray() == ka5);
    EXPECT_EQ(rows[0].characters.toString(), QStringLiteral("卡"));
}

TEST_P(RecordingImportTest, FileNamedDotWavGivesAnEmptyReading)
{
    addFile(QStringLiteral(".wav"), clip(440));

    EXPECT_EQ(runImport().text(), QStringLiteral("共搜索文件1个，成功处理wav格式图片1个"));

    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].reading.isEmpty());
}

TEST_P(RecordingImportTest, SkipsNumberedClipsAndNamesFilesThatAreNotAudio)
{
    addFile(QStringLiteral("1.wav"), clip(440));
    addFile(QStringLiteral("12.WAV"), clip(440));
    addFile(QStringLiteral("junk.wav"), randomBytes(4096));
    addFile(QStringLiteral("empty.wav"), QByteArray());
    addFile(QStringLiteral("ka5.wav"), clip(440));
    addFile(QStringLiteral("ka6.txt"), clip(440));
    addFile(QStringLiteral("sub.wav/ka7.wav"), clip(440));

    const RecordingImportReport report = runImport();

    EXPECT_EQ(report.summary(), QStringLiteral("共搜索文件5个，成功处理wav格式图片1个"));
    EXPECT_EQ(report.text(), QStringLiteral("共搜索文件5个，成功处理wav格式图片1个\r\n"
                                            "不是可读的音频，未导入：empty.wav、junk.wav"));
    EXPECT_EQ(progress_, QStringList{QStringLiteral("5/1)正在处理:ka5.wav")});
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
    const RecordingImportReport again = runImport();

    EXPECT_EQ(again.imported, 2);
    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].recording.toByteArray() == ka5);
}

TEST_P(RecordingImportTest, MissingOrEmptyFolderImportsNothing)
{
    EXPECT_EQ(runImport().text(), QStringLiteral("共搜索文件0个，成功处理wav格式图片0个"));
    ASSERT_TRUE(QDir().mkpath(soundFolder_));
    EXPECT_EQ(runImport().text(), QStringLiteral("共搜索文件0个，成功处理wav格式图片0个"));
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
        if (name == QStringLiteral("a1.wav"))
            QFile::remove(QDir(soundFolder_).filePath(QStringLiteral("b1.wav")));
    };
    try {
        static_cast<void>(importRecordings(database, soundFolder_, removeNextFile));
        FAIL() << "the import went on past an unreadable file";
    } catch (const FileError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("b1.wav"))) << error.message().toStdString();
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
    ASSERT_GT(decoded->frames(), 25 * 1024 * 1024 - 100);
    addFile(QStringLiteral("ka5.wav"), large);

    EXPECT_EQ(runImport().imported, 1);

    const std::vector<ReadingRow> rows = allReadings();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].recording.toByteArray() == large);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, RecordingImportTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
