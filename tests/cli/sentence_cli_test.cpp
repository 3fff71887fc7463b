#include "audio/SentenceAudio.h"
#include "storage/Schema.h"
#include "storage/Statements.h"
#include "support/CliRunner.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

using namespace tessaly;
using tessaly::test::runCli;

namespace {

// A program folder whose zidian.mdb reads 好 and 人, each with a recording, and
// has a phrase rule for 好 in 好人.
class SentenceCliTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        Database db = Database::createLocal(QDir(folder.path()).filePath(QStringLiteral("zidian.mdb")));
        createDictionary(db);
        const QVariant none{QMetaType::fromType<QString>()};
        db.insert(QLatin1String(sql::kInsertEntry), {QStringLiteral("好"), QStringLiteral("hou2"), 1, none, none, none, none});
        db.insert(QLatin1String(sql::kInsertEntry), {QStringLiteral("人"), QStringLiteral("jan4"), 1, none, none, none, none});
        db.insert(QLatin1String(sql::kInsertPhraseRule),
                  {QStringLiteral("好"), QStringLiteral("好人"), QStringLiteral("hou3")});
        db.insert(QLatin1String(sql::kInsertRecording), {QStringLiteral("hou2"), monoWav(8000, 2400)});  // 300 ms
        db.insert(QLatin1String(sql::kInsertRecording), {QStringLiteral("hou3"), monoWav(8000, 1200)});  // 150 ms
        db.insert(QLatin1String(sql::kInsertRecording), {QStringLiteral("jan4"), monoWav(16000, 3200)}); // 200 ms
    }

    QByteArray monoWav(int rate, int frames)
    {
        DecodedAudio audio;
        audio.sampleRate = rate;
        audio.channels = 1;
        audio.samples.assign(std::size_t(frames), 0.25f);
        const QString path = QDir(folder.path()).filePath(QStringLiteral("clip.wav"));
        QString error;
        EXPECT_TRUE(writePcm16Wav(path, audio, error)) << error.toStdString();
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    test::CliResult cli(const QStringList& arguments, const QByteArray& input = {})
    {
        return runCli(QStringList{QStringLiteral("--data-dir"), folder.path()} + arguments, input);
    }

    QString outPath() const { return QDir(folder.path()).filePath(QStringLiteral("sentence.wav")); }

    QTemporaryDir folder;
};

TEST_F(SentenceCliTest, NormalisesTheArgumentOrEachLineOfInput)
{
    const test::CliResult one = cli({QStringLiteral("normalise"), QStringLiteral("今天36.5度")});
    EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(one.out, QStringLiteral("今天三十六点五度\n"));

    const test::CliResult lines = cli({QStringLiteral("normalise")}, QStringLiteral("105元\n\n《书》\n").toUtf8());
    EXPECT_EQ(lines.exitCode, 0) << lines.err.toStdString();
    EXPECT_EQ(lines.out, QStringLiteral("一百零五元\n\n|书|\n"));
}

TEST_F(SentenceCliTest, ReadPrintsEachCharacterWithItsReading)
{
    const test::CliResult result = cli({QStringLiteral("read"), QStringLiteral("好人，好")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("好\thou3\n人\tjan4\n|\tccc1\n好\thou2\n"));
}

TEST_F(SentenceCliTest, SayWritesTheClipsAGapApart)
{
    struct Case {
        QStringList extra;
        sf_count_t frames;
    };
    // Clips hou3, jan4 (resampled to 1600 frames), hou2; the pause mark has no recording.
    const Case cases[] = {
        {{QStringLiteral("--gap"), QStringLiteral("100")}, 800 + 800 + 2400},
        {{QStringLiteral("--gap"), QStringLiteral("0")}, 2400},
        {{}, 3600 + 3600 + 2400}, // config.slee of a new dictionary: 450 ms
    };
    for (const Case& c : cases) {
        const test::CliResult result = cli(QStringList{QStringLiteral("say"), QStringLiteral("好人，好"),
                                                       QStringLiteral("--out"), outPath()} + c.extra);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        SF_INFO info{};
        SNDFILE* file = sf_open(QFile::encodeName(outPath()).constData(), SFM_READ, &info);
        ASSERT_NE(file, nullptr);
        sf_close(file);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(info.channels, 1);
        EXPECT_EQ(info.samplerate, 8000);
        EXPECT_EQ(info.frames, c.frames) << c.extra.join(' ').toStdString();
    }
}

TEST_F(SentenceCliTest, SayTakesTheGapFromConfigAndRefusesBadInput)
{
    {
        Database db = Database::openLocal(QDir(folder.path()).filePath(QStringLiteral("zidian.mdb")));
        db.execute(QLatin1String(sql::kSetReadingGap), {-20}); // a negative gap counts as 0
    }
    const test::CliResult zeroGap = cli({QStringLiteral("say"), QStringLiteral("好好"), QStringLiteral("--out"), outPath()});
    ASSERT_EQ(zeroGap.exitCode, 0) << zeroGap.err.toStdString();
    SF_INFO info{};
    sf_close(sf_open(QFile::encodeName(outPath()).constData(), SFM_READ, &info));
    EXPECT_EQ(info.frames, 2400);

    struct Case {
        QStringList arguments;
        int exitCode;
    };
    const Case cases[] = {
        {{QStringLiteral("say"), QStringLiteral("好")}, 2},
        {{QStringLiteral("say"), QStringLiteral("好"), QStringLiteral("--out"), outPath(), QStringLiteral("--gap"),
          QStringLiteral("soon")}, 2},
        {{QStringLiteral("say"), QStringLiteral("好"), QStringLiteral("--out"), outPath(), QStringLiteral("--gap"),
          QStringLiteral("-5")}, 2},
        {{QStringLiteral("say"), QStringLiteral("无字"), QStringLiteral("--out"), outPath()}, 1},
        {{QStringLiteral("say"), QStringLiteral("好"), QStringLiteral("--out"),
          QDir(folder.path()).filePath(QStringLiteral("no/such/folder.wav"))}, 1},
        {{QStringLiteral("read")}, 2},
        {{QStringLiteral("read"), QStringLiteral("好"), QStringLiteral("人")}, 2},
    };
    for (const Case& c : cases) {
        const test::CliResult result = cli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << c.arguments.join(' ').toStdString();
    }
}

} // namespace
