/*
 * Runs the normalise, read and say commands on a local dictionary that SetUp seeds with entries, a
 * phrase rule and recordings at two sample rates. The say tests read back the written WAV file's
 * header or samples to check length, format and loudness, and they turn the expected lengths into
 * frame counts at 8000 Hz. A few tests first open the dictionary to add entries, recordings or a
 * config value, and then run the program on it.
 */
#include "audio/Loudness.h"
#include "audio/PlayRecording.h"
#include "audio/WavEncoder.h"
#include "storage/Statements.h"
#include "support/CliRunner.h"
#include "support/Fixtures.h"
#include "support/WavFixture.h"

#include <QDir>
#include <gtest/gtest.h>
#include <limits>
#include <sndfile.h>

using namespace tessaly;

namespace {

// A program folder whose zidian.mdb reads 好 and 人, each with a recording, and
// has a phrase rule for 好 in 好人.
class SentenceCliTest : public test::LocalCliTest {
protected:
    void SetUp() override
    {
        Database db = dictionary.open();
        test::addEntry(db, QStringLiteral("好"), QStringLiteral("hou2"), 1);
        test::addEntry(db, QStringLiteral("人"), QStringLiteral("jan4"), 1);
        // Within 好人, 好 reads hou3 rather than hou2, which is why read prints hou3 for the first 好
        // and hou2 for the lone one.
        test::addPhraseRule(db, QStringLiteral("好"), QStringLiteral("好人"), QStringLiteral("hou3"));
        test::addRecording(db, QStringLiteral("hou2"), monoWav(8000, 2400));  // 300 ms
        test::addRecording(db, QStringLiteral("hou3"), monoWav(8000, 1200));  // 150 ms
        // jan4 is recorded at 16000 Hz, twice the other clips' rate, so the say tests also
        // exercise resampling: 3200 frames at 16000 Hz become 1600 at 8000 Hz.
        test::addRecording(db, QStringLiteral("jan4"), monoWav(16000, 3200)); // 200 ms
    }

    // The clips are silent in content but hold a constant 0.25, so they have a known length and
    // level.
    static QByteArray monoWav(int rate, int frames)
    {
        return encodeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, std::vector<float>(std::size_t(frames), 0.25f));
    }

    QString outPath() const { return QDir(dictionary.folder()).filePath(QStringLiteral("sentence.wav")); }
};

TEST_F(SentenceCliTest, NormalisesTheArgumentOrEachLineOfInput)
{
    const test::CliResult one = cli({QStringLiteral("normalise"), QStringLiteral("今天36.5度")});
    EXPECT_EQ(one.exitCode, 0) << one.err.toStdString();
    EXPECT_EQ(one.out, QStringLiteral("今天三十六点五度\n"));

    // With no argument the text comes from standard input: each line is normalised alone, the
    // empty line is kept, and the book-title marks become |.
    const test::CliResult lines = cli({QStringLiteral("normalise")}, QStringLiteral("105元\n\n《书》\n").toUtf8());
    EXPECT_EQ(lines.exitCode, 0) << lines.err.toStdString();
    EXPECT_EQ(lines.out, QStringLiteral("一百零五元\n\n|书|\n"));
}

TEST_F(SentenceCliTest, ReadPrintsEachCharacterWithItsReading)
{
    const test::CliResult result = cli({QStringLiteral("read"), QStringLiteral("好人，好")});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The comma turns into the | mark, printed with the reading ccc1.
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
        {{QStringLiteral("--gap"), QStringLiteral("32767")}, 262136 * 2 + 2400}, // the longest gap
        {{}, 3600 + 3600 + 2400}, // config.slee of a new dictionary: 450 ms
    };
    // The sums show each clip starting one gap after the one before it and the last one kept
    // whole. With a gap of 100 ms (800 frames) hou2 starts at 1600 and ends at 1600 + 2400 = 4000.
    // With a gap of 0 every clip starts together, leaving hou2's 2400. A gap of 32767 ms is 262136
    // frames.
    for (const Case& c : cases) {
        const test::CliResult result = cli(QStringList{QStringLiteral("say"), QStringLiteral("好人，好"),
                                                       QStringLiteral("--out"), outPath()} + c.extra);
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        SF_INFO info{};
        // The file is opened only so its header fills info; it is closed at once.
        SNDFILE* file = sf_open(QFile::encodeName(outPath()).constData(), SFM_READ, &info);
        ASSERT_NE(file, nullptr);
        sf_close(file);
        EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
        EXPECT_EQ(info.channels, 1);
        // The output stays at 8000 Hz even though jan4 was recorded at 16000 Hz.
        EXPECT_EQ(info.samplerate, 8000);
        EXPECT_EQ(info.frames, c.frames) << c.extra.join(' ').toStdString();
    }
}

TEST_F(SentenceCliTest, SayTakesTheGapFromConfigAndRefusesBadInput)
{
    {
        Database db = dictionary.open();
        // With the stored gap counted as 0, the two hou2 clips of 好好 start together and the file
        // holds 2400 frames.
        db.execute(sql::kSetReadingGap, {-20}); // a negative gap counts as 0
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
    // Argument errors give 2: a missing --out, a gap that is not a number, is negative or is past
    // 32767. A failed run gives 1: text with no dictionary entry, or an output path in a folder
    // that does not exist. The read command also gives 2, both without text and with two words.
    // Every refusal must also write something to standard error.
    const Case cases[] = {
        {{QStringLiteral("say"), QStringLiteral("好")}, 2},
        {{QStringLiteral("say"), QStringLiteral("好"), QStringLiteral("--out"), outPath(), QStringLiteral("--gap"),
          QStringLiteral("soon")}, 2},
        {{QStringLiteral("say"), QStringLiteral("好"), QStringLiteral("--out"), outPath(), QStringLiteral("--gap"),
          QStringLiteral("-5")}, 2},
        {{QStringLiteral("say"), QStringLiteral("好"), QStringLiteral("--out"), outPath(), QStringLiteral("--gap"),
          QStringLiteral("-1")}, 2},
        {{QStringLiteral("say"), QStringLiteral("好"), QStringLiteral("--out"), outPath(), QStringLiteral("--gap"),
          QStringLiteral("32768")}, 2},
        {{QStringLiteral("say"), QStringLiteral("好"), QStringLiteral("--out"), outPath(), QStringLiteral("--gap"),
          QStringLiteral("2147483647")}, 2},
        {{QStringLiteral("say"), QStringLiteral("无字"), QStringLiteral("--out"), outPath()}, 1},
        {{QStringLiteral("say"), QStringLiteral("好"), QStringLiteral("--out"),
          QDir(dictionary.folder()).filePath(QStringLiteral("no/such/folder.wav"))}, 1},
        {{QStringLiteral("read")}, 2},
        {{QStringLiteral("read"), QStringLiteral("好"), QStringLiteral("人")}, 2},
    };
    for (const Case& c : cases) {
        const test::CliResult result = cli(c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments.join(' ').toStdString();
        EXPECT_FALSE(result.err.isEmpty()) << c.arguments.join(' ').toStdString();
    }
}

TEST_F(SentenceCliTest, SayCountsClipsThatDoNotDecodeApart)
{
    {
        Database db = dictionary.open();
        test::addEntry(db, QStringLiteral("坏"), QStringLiteral("waai6"), 1);
        // Stored before recordings were checked: a header claiming 1 Hz.
        test::WavHeader oneHertz;
        // The 1 Hz rate written into the header is what stops this clip from decoding.
        oneHertz.sampleRate = 1;
        test::addRecording(db, QStringLiteral("waai6"), test::handMadeWav(oneHertz));
    }
    const test::CliResult result =
        cli({QStringLiteral("say"), QStringLiteral("好坏人"), QStringLiteral("--gap"), QStringLiteral("100"),
             QStringLiteral("--out"), outPath(), QStringLiteral("--no-synthesis")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // 400 ms comes out only if 人's clip starts two gaps in, after 好's clip at 0 and the undecoded
    // clip's place at 100 ms, so a clip that does not decode still keeps its place in the
    // sentence.
    EXPECT_EQ(result.out, outPath() + QStringLiteral(": 2 clips, 400 ms, 1 clips not decoded\n"));

    const test::CliResult nothing =
        cli({QStringLiteral("say"), QStringLiteral("坏"), QStringLiteral("--out"), outPath(), QStringLiteral("--no-synthesis")});
    // When no clip decodes at all, nothing is written, the run fails with 1 and the count goes to
    // standard error.
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_TRUE(nothing.err.contains(QStringLiteral("1 clips not decoded"))) << nothing.err.toStdString();
}

// Slowed down, every clip lasts longer and the gap grows with it, so none is
// cut; faster clips keep the gap. The bounds of the tempo are taken, a step
// past them refused.
TEST_F(SentenceCliTest, SayAtATempoStretchesClipsAndGaps)
{
    struct Case {
        QString tempo;
        int exitCode;
        sf_count_t frames;
    };
    // Clips hou3, jan4 and hou2 (300 ms, kept whole) 100 ms apart at normal speed.
    const Case cases[] = {
        {QStringLiteral("1"), 0, 800 + 800 + 2400},
        {QStringLiteral("0.5"), 0, 1600 + 1600 + 4800},
        {QStringLiteral("0.75"), 0, 1064 + 1064 + 3200}, // the gap in whole milliseconds: 133
        {QStringLiteral("1.5"), 0, 800 + 800 + 1600},
        {QStringLiteral("0.49"), 2, 0},
        {QStringLiteral("1.51"), 2, 0},
        {QStringLiteral("0"), 2, 0},
        {QStringLiteral("-1"), 2, 0},
        {QStringLiteral("nan"), 2, 0},
        {QStringLiteral("fast"), 2, 0},
        {QString(), 2, 0},
    };
    // Gaps divide by the tempo when it is below 1 and stay as they are above it. At 0.5 the gap is
    // 200 ms (1600 frames) and hou2 lasts 600 ms (4800 frames). At 0.75 the gap is 100 / 0.75 =
    // 133.3 ms, cut to 133 ms (1064 frames). At 1.5 the gap stays 800 frames and hou2 shrinks to
    // 1600. Tempos from 0.5 to 1.5 are taken, and anything outside them or not a number is refused
    // with 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tempo.toStdString());
        // Removing the old file first lets the refused cases prove that nothing was written.
        QFile::remove(outPath());
        const test::CliResult result =
            cli({QStringLiteral("say"), QStringLiteral("好人，好"), QStringLiteral("--gap"), QStringLiteral("100"),
                 QStringLiteral("--tempo"), c.tempo, QStringLiteral("--out"), outPath()});
        ASSERT_EQ(result.exitCode, c.exitCode) << result.err.toStdString();
        if (c.exitCode != 0) {
            EXPECT_TRUE(result.err.contains(QStringLiteral("--tempo"))) << result.err.toStdString();
            EXPECT_FALSE(QFile::exists(outPath()));
            continue;
        }
        SF_INFO info{};
        sf_close(sf_open(QFile::encodeName(outPath()).constData(), SFM_READ, &info));
        // Stretching may round the length by a frame or two either way.
        EXPECT_NEAR(double(info.frames), double(c.frames), 2.0);
    }
}

// Each clip of the sentence is levelled on its own; --no-level keeps them as
// recorded, and the stored recordings never change.
TEST_F(SentenceCliTest, SayWritesSamplesThatAreNotNumbersAsSilenceAndSaysSo)
{
    // A quiet clip that levelling raises, with a run of NaN and of -inf.
    std::vector<float> samples = test::sineTone(8000, 1, 0.5, 300, 0.02);
    std::fill_n(samples.begin() + 1000, 200, std::numeric_limits<float>::quiet_NaN());
    // Two runs of 200 samples, one NaN and one -inf, placed well apart inside the half-second
    // tone.
    std::fill_n(samples.begin() + 2000, 200, -std::numeric_limits<float>::infinity());
    {
        Database db = dictionary.open();
        test::addEntry(db, QStringLiteral("高"), QStringLiteral("gou1"), 1);
        test::addRecording(db, QStringLiteral("gou1"), encodeWav(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, samples));
    }
    const test::CliResult result = cli({QStringLiteral("say"), QStringLiteral("高"), QStringLiteral("--out"), outPath()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    // The report gives 500 ms for the half-second tone and counts the clip whose bad samples were
    // written as silence.
    EXPECT_TRUE(result.out.contains(
        QStringLiteral("1 clips, 500 ms, 1 clips with samples that are not numbers (NaN or infinite) written as silence")))
        << result.out.toStdString();

    QFile file(outPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::optional<DecodedAudio> audio = test::decodeWav(file.readAll());
    ASSERT_TRUE(audio);
    float peak = 0;
    for (float sample : audio->samples)
        peak = std::max(peak, std::abs(sample));
    // The decibel value of the peak must not pass the levelling's ceiling.
    EXPECT_LE(20 * std::log10(peak), kTruePeakCeiling) << "nothing louder than the levelling allows";
    EXPECT_GT(peak, 0.02f) << "the rest of the clip raised";
}

TEST_F(SentenceCliTest, SayLevelsEachClipUnlessToldNot)
{
    const QByteArray quiet = encodeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, test::sineTone(8000, 1, 1.0, 300, 0.02));
    // Two one-second tones, one at amplitude 0.02 and one at 0.9, so that before levelling they
    // lie about 33 dB apart.
    const QByteArray loud = encodeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, test::sineTone(8000, 1, 1.0, 300, 0.9));
    {
        Database db = dictionary.open();
        test::addEntry(db, QStringLiteral("高"), QStringLiteral("gou1"), 1);
        test::addEntry(db, QStringLiteral("低"), QStringLiteral("dai1"), 1);
        test::addRecording(db, QStringLiteral("gou1"), quiet);
        test::addRecording(db, QStringLiteral("dai1"), loud);
    }
    // The loudness of each one-second clip in the written sentence.
    const auto halves = [this](const QStringList& extra) {
        // A 1000 ms gap is 8000 frames at 8000 Hz, so the second clip starts exactly where the
        // first one-second clip ends and the file holds 16000 samples.
        const test::CliResult result = cli(QStringList{QStringLiteral("say"), QStringLiteral("高低"), QStringLiteral("--gap"),
                                                       QStringLiteral("1000"), QStringLiteral("--out"), outPath()}
                                           + extra);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        QFile file(outPath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const std::optional<DecodedAudio> audio = test::decodeWav(file.readAll());
        std::vector<double> loudness;
        if (!audio || audio->samples.size() != 16000u) {
            ADD_FAILURE() << "not two one-second clips";
            return loudness;
        }
        // Each second is measured with a meter of its own, so each clip's loudness is read apart
        // from the other.
        for (std::size_t start : {std::size_t(0), std::size_t(8000)}) {
            LoudnessMeter meter(1, 8000);
            meter.add(audio->samples.data() + start, 8000);
            loudness.push_back(meter.result().integratedLufs);
        }
        return loudness;
    };
    const std::vector<double> levelled = halves({});
    ASSERT_EQ(levelled.size(), 2u);
    EXPECT_NEAR(levelled[0], kLoudnessTarget, 1.0);
    EXPECT_NEAR(levelled[1], kLoudnessTarget, 1.0);

    const std::vector<double> asRecorded = halves({QStringLiteral("--no-level")});
    ASSERT_EQ(asRecorded.size(), 2u);
    // Without levelling the two clips keep their amplitude ratio: 20·log10(0.9 / 0.02) =
    // 20·log10(45) ≈ 33.1 dB.
    EXPECT_NEAR(asRecorded[1] - asRecorded[0], 20 * std::log10(0.9 / 0.02), 1.0);

    Database db = dictionary.open();
    // Levelling works on the written sentence only; the stored bytes of both recordings match what
    // was added.
    EXPECT_EQ(fetchRecording(db, QStringLiteral("gou1")), quiet);
    EXPECT_EQ(fetchRecording(db, QStringLiteral("dai1")), loud);
}

} // namespace
