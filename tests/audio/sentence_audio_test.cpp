#include "audio/SentenceAudio.h"

#include "audio/WavEncoder.h"
#include "support/WavFixture.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sndfile.h>

namespace tessaly {
namespace {

// A WAV file of `frames` frames, every sample `value`, in the given format.
QByteArray constantWav(int rate, int channels, int frames, float value, int format = SF_FORMAT_PCM_16)
{
    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("clip.wav")));
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | format;
    SNDFILE* file = sf_open(path.constData(), SFM_WRITE, &info);
    EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
    const std::vector<float> samples(std::size_t(frames) * std::size_t(channels), value);
    sf_writef_float(file, samples.data(), frames);
    sf_close(file);
    QFile written(QString::fromLocal8Bit(path));
    return written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
}

// The sentence written to a scratch file and read back; a null rate when
// nothing was written.
struct Written {
    SentenceWav result;
    DecodedAudio audio;
};

Written mix(const QList<QByteArray>& clips, int gapMs)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    Written written{writeSentenceWav(path, clips, gapMs), {}};
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const std::optional<DecodedAudio> audio = test::decodeWav(file.readAll());
        EXPECT_TRUE(audio.has_value());
        if (audio)
            written.audio = *audio;
    }
    EXPECT_EQ(written.result.frames, written.audio.frames());
    return written;
}

float at(const DecodedAudio& audio, std::size_t frame) { return audio.samples.at(frame); }

TEST(WriteSentenceWav, StartsClipsAGapApartCutsThemAndKeepsTheLastWhole)
{
    const QByteArray longClip = constantWav(8000, 1, 2400, 0.5f);                     // 300 ms
    const QByteArray shortStereo = constantWav(16000, 2, 1600, 0.25f, SF_FORMAT_FLOAT); // 100 ms
    const QByteArray lastClip = constantWav(8000, 1, 1600, -0.5f);                    // 200 ms

    const Written written = mix({longClip, shortStereo, lastClip}, 200);
    const DecodedAudio& mix = written.audio;
    EXPECT_EQ(written.result.decoded, 3);
    EXPECT_EQ(written.result.undecoded, 0);
    EXPECT_EQ(mix.sampleRate, 8000);
    EXPECT_EQ(mix.channels, 1);
    ASSERT_EQ(mix.samples.size(), 3200u + 1600u);
    const float tolerance = 1.0f / 16384;
    EXPECT_NEAR(at(mix, 0), 0.5f, tolerance);
    EXPECT_NEAR(at(mix, 1599), 0.5f, tolerance) << "the first clip plays until the second starts";
    // A band-limited filter rings at a clip's abrupt edges; between them the level holds.
    EXPECT_NEAR(at(mix, 2000), 0.25f, tolerance) << "the second clip is mixed to mono";
    EXPECT_NE(at(mix, 2399), 0.0f) << "and resampled to 800 frames";
    EXPECT_EQ(at(mix, 2400), 0.0f) << "silence until the next start";
    EXPECT_EQ(at(mix, 3199), 0.0f);
    EXPECT_NEAR(at(mix, 3200), -0.5f, tolerance);
    EXPECT_NEAR(at(mix, 4799), -0.5f, tolerance);
}

// A last clip at a rate far below the first's is written to its end: the
// converter's filter lets out all it held back, many frames at the mix's rate.
TEST(WriteSentenceWav, ALastClipResampledFarUpKeepsItsEnd)
{
    const QByteArray first = constantWav(192000, 1, 1920, 0.25f); // 10 ms
    const QByteArray last = constantWav(4000, 1, 800, 0.5f);      // 200 ms
    const Written written = mix({first, last}, 100);
    const DecodedAudio& mix = written.audio;
    EXPECT_EQ(mix.sampleRate, 192000);
    // The last clip starts at 100 ms and lasts 200 ms, to within one of its frames.
    EXPECT_NEAR(double(mix.samples.size()), 19200.0 + 38400.0, 48.0);
    // Its last 10 ms are written, not cut or left silent.
    ASSERT_GT(mix.samples.size(), 1920u);
    double sum = 0;
    for (std::size_t i = mix.samples.size() - 1920; i < mix.samples.size(); ++i)
        sum += double(at(mix, i));
    EXPECT_GT(sum / 1920, 0.3);
}

TEST(WriteSentenceWav, EdgeCases)
{
    const QByteArray clip = constantWav(8000, 1, 2400, 0.5f);

    // A zero gap cuts every clip but the last to nothing.
    EXPECT_EQ(mix({clip, clip, constantWav(8000, 1, 100, 0.1f)}, 0).audio.samples.size(), 100u);
    // A clip that is not audio keeps its place in silence and is counted apart;
    // the rate comes from the first that decodes.
    const Written junkFirst = mix({QByteArray("not a wav file"), clip}, 100);
    EXPECT_EQ(junkFirst.result.decoded, 1);
    EXPECT_EQ(junkFirst.result.undecoded, 1);
    EXPECT_EQ(junkFirst.audio.sampleRate, 8000);
    ASSERT_EQ(junkFirst.audio.samples.size(), 800u + 2400u);
    EXPECT_EQ(at(junkFirst.audio, 799), 0.0f);
    EXPECT_NEAR(at(junkFirst.audio, 800), 0.5f, 1e-3);
    // A last clip that does not decode still keeps its start.
    EXPECT_EQ(mix({clip, QByteArray("junk")}, 100).audio.samples.size(), 800u);
    // Nothing to play: no file.
    EXPECT_EQ(mix({}, 450).result.sampleRate, 0);
    const Written junkOnly = mix({QByteArray("junk")}, 450);
    EXPECT_EQ(junkOnly.result.sampleRate, 0);
    EXPECT_EQ(junkOnly.result.undecoded, 1);
}

TEST(WriteSentenceWav, WritesMono16BitClippedAndLeavesNoFileOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    const QByteArray loud = test::makeWav(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 1, {0.0f, 0.5f, 2.0f, -1.0f});
    const SentenceWav result = writeSentenceWav(path, {loud}, 100);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();

    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    short samples[4] = {};
    EXPECT_EQ(sf_readf_short(file, samples, 4), 4);
    sf_close(file);
    EXPECT_EQ(info.format, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    EXPECT_EQ(info.channels, 1);
    EXPECT_EQ(info.samplerate, 22050);
    EXPECT_EQ(samples[1], 16384);
    EXPECT_EQ(samples[2], 32767) << "loud samples are clipped, not wrapped";

    const QString missing = dir.filePath(QStringLiteral("missing/folder/out.wav"));
    EXPECT_FALSE(writeSentenceWav(missing, {loud}, 100).error.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));
}

TEST(WriteSentenceWav, RefusesAudioPastTheWavLimitBeforeWriting)
{
    // The largest clip rate with the longest gap: each clip starts 12,582,528
    // frames (25,165,056 bytes) after the one before, so the 172nd starts past
    // 4 GB while the 171st would still fit.
    const QByteArray clip = constantWav(kMaxSampleRate, 1, 10, 0.5f);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    const SentenceWav result = writeSentenceWav(path, QList<QByteArray>(172, clip), 32767);
    EXPECT_NE(result.error.indexOf(QStringLiteral("4 GB")), -1) << result.error.toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

TEST(FitsInPcm16Wav, HoldsUpToTheFormatsLimit)
{
    const qint64 largest = (0xFFFFFFFFLL - 4096) / 2;
    EXPECT_TRUE(fitsInPcm16Wav(0));
    EXPECT_TRUE(fitsInPcm16Wav(largest));
    EXPECT_FALSE(fitsInPcm16Wav(largest + 1));
    EXPECT_FALSE(fitsInPcm16Wav(-1));
}

} // namespace
} // namespace tessaly
