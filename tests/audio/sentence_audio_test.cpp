#include "audio/SentenceAudio.h"
#include "base/Error.h"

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

float at(const DecodedAudio& audio, std::size_t frame) { return audio.samples.at(frame); }

TEST(MixSentence, StartsClipsAGapApartCutsThemAndKeepsTheLastWhole)
{
    const QByteArray longClip = constantWav(8000, 1, 2400, 0.5f);                     // 300 ms
    const QByteArray shortStereo = constantWav(16000, 2, 1600, 0.25f, SF_FORMAT_FLOAT); // 100 ms
    const QByteArray lastClip = constantWav(8000, 1, 1600, -0.5f);                    // 200 ms

    const DecodedAudio mix = mixSentence({longClip, shortStereo, lastClip}, 200);
    EXPECT_EQ(mix.sampleRate, 8000);
    EXPECT_EQ(mix.channels, 1);
    ASSERT_EQ(mix.samples.size(), 3200u + 1600u);
    const float tolerance = 1.0f / 16384;
    EXPECT_NEAR(at(mix, 0), 0.5f, tolerance);
    EXPECT_NEAR(at(mix, 1599), 0.5f, tolerance) << "the first clip plays until the second starts";
    EXPECT_NEAR(at(mix, 1600), 0.25f, tolerance) << "the second clip is mixed to mono";
    EXPECT_NEAR(at(mix, 2399), 0.25f, tolerance) << "and resampled to 800 frames";
    EXPECT_EQ(at(mix, 2400), 0.0f) << "silence until the next start";
    EXPECT_EQ(at(mix, 3199), 0.0f);
    EXPECT_NEAR(at(mix, 3200), -0.5f, tolerance);
    EXPECT_NEAR(at(mix, 4799), -0.5f, tolerance);
}

TEST(MixSentence, EdgeCases)
{
    const QByteArray clip = constantWav(8000, 1, 2400, 0.5f);

    // A zero gap cuts every clip but the last to nothing.
    EXPECT_EQ(mixSentence({clip, clip, constantWav(8000, 1, 100, 0.1f)}, 0).samples.size(), 100u);
    // A clip that is not audio keeps its place in silence; the rate comes from the first that decodes.
    const DecodedAudio mix = mixSentence({QByteArray("not a wav file"), clip}, 100);
    EXPECT_EQ(mix.sampleRate, 8000);
    ASSERT_EQ(mix.samples.size(), 800u + 2400u);
    EXPECT_EQ(at(mix, 799), 0.0f);
    EXPECT_NEAR(at(mix, 800), 0.5f, 1e-3);
    // Nothing to play.
    EXPECT_EQ(mixSentence({}, 450).sampleRate, 0);
    EXPECT_EQ(mixSentence({QByteArray("junk")}, 450).sampleRate, 0);
}

TEST(WritePcm16Wav, WritesMono16BitAtTheMixRate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    DecodedAudio audio;
    audio.sampleRate = 22050;
    audio.channels = 1;
    audio.samples = {0.0f, 0.5f, 2.0f, -1.0f};
    ASSERT_NO_THROW(writePcm16Wav(path, audio));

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

    try {
        writePcm16Wav(dir.filePath(QStringLiteral("missing/folder/out.wav")), audio);
        ADD_FAILURE() << "a file in a missing folder was written";
    } catch (const FileError& error) {
        EXPECT_FALSE(error.message().isEmpty());
    }
}

} // namespace
} // namespace tessaly
