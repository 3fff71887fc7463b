#include "audio/ClipConverter.h"
#include "audio/DecodedAudio.h"
#include "platform/ClipDevice.h"
#include "support/WavFixture.h"

#include <QAudioFormat>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

// What a sound device is fed: a recording converted to the device's format.
namespace tessaly {
namespace {

DecodedAudio clip(int sampleRate, int channels, std::vector<float> samples)
{
    return DecodedAudio{sampleRate, channels, std::move(samples)};
}

QAudioFormat audioFormat(int sampleRate, int channels, QAudioFormat::SampleFormat sampleFormat)
{
    QAudioFormat format;
    format.setSampleRate(sampleRate);
    format.setChannelCount(channels);
    format.setSampleFormat(sampleFormat);
    return format;
}

// What a sound device reading `audio` in `format` receives, read in small
// pieces as a device does, so the decoding window is refilled many times.
QByteArray toDeviceFormat(const DecodedAudio& audio, const QAudioFormat& format)
{
    ClipDevice device(std::make_unique<ClipConverter>(WavStream::open(test::makeWav(
                          SF_FORMAT_WAV | SF_FORMAT_FLOAT, audio.sampleRate, audio.channels, audio.samples))),
                      format);
    device.open(QIODevice::ReadOnly);
    QByteArray all;
    for (QByteArray piece = device.read(1000); !piece.isEmpty(); piece = device.read(1000))
        all += piece;
    EXPECT_TRUE(device.atEnd());
    return all;
}

// The samples of bytes in a device's sample format.
template <typename Sample>
std::vector<Sample> samplesOf(const QByteArray& bytes)
{
    std::vector<Sample> samples(std::size_t(bytes.size()) / sizeof(Sample));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(Sample));
    return samples;
}

TEST(ToDeviceFormat, WritesEachSampleFormat)
{
    const DecodedAudio audio = clip(8000, 1, {0.0f, 0.5f, -1.0f, 1.0f});

    EXPECT_EQ(samplesOf<qint16>(toDeviceFormat(audio, audioFormat(8000, 1, QAudioFormat::Int16))),
              (std::vector<qint16>{0, 16384, -32767, 32767}));
    EXPECT_EQ(samplesOf<quint8>(toDeviceFormat(audio, audioFormat(8000, 1, QAudioFormat::UInt8))),
              (std::vector<quint8>{128, 192, 1, 255}));
    EXPECT_EQ(samplesOf<float>(toDeviceFormat(audio, audioFormat(8000, 1, QAudioFormat::Float))),
              audio.samples);
    const std::vector<qint32> wide =
        samplesOf<qint32>(toDeviceFormat(audio, audioFormat(8000, 1, QAudioFormat::Int32)));
    ASSERT_EQ(wide.size(), 4u);
    EXPECT_EQ(wide[2], -2147483647);
    EXPECT_NEAR(double(wide[1]), 1073741824.0, 2.0);
}

TEST(ToDeviceFormat, ClampsSamplesOutsideTheRange)
{
    // Float recordings may hold values beyond full scale.
    const DecodedAudio loud = clip(8000, 1, {1.5f, -3.0f});
    EXPECT_EQ(samplesOf<qint16>(toDeviceFormat(loud, audioFormat(8000, 1, QAudioFormat::Int16))),
              (std::vector<qint16>{32767, -32767}));
}

TEST(ToDeviceFormat, MapsChannels)
{
    const DecodedAudio mono = clip(8000, 1, {0.25f, -0.5f});
    EXPECT_EQ(samplesOf<float>(toDeviceFormat(mono, audioFormat(8000, 2, QAudioFormat::Float))),
              (std::vector<float>{0.25f, 0.25f, -0.5f, -0.5f}))
        << "a mono clip sounds on both sides";

    const DecodedAudio stereo = clip(8000, 2, {0.5f, -0.5f, 0.25f, 0.75f});
    EXPECT_EQ(samplesOf<float>(toDeviceFormat(stereo, audioFormat(8000, 1, QAudioFormat::Float))),
              (std::vector<float>{0.0f, 0.5f}))
        << "a stereo clip is mixed down for a mono device";
    EXPECT_EQ(samplesOf<float>(toDeviceFormat(stereo, audioFormat(8000, 4, QAudioFormat::Float))),
              (std::vector<float>{0.5f, -0.5f, 0.0f, 0.0f, 0.25f, 0.75f, 0.0f, 0.0f}))
        << "extra device channels stay silent";
}

TEST(ToDeviceFormat, ResamplesToTheDeviceRate)
{
    struct Case {
        int clipRate;
        int deviceRate;
        int channels;
    };
    // Up, down by a whole factor and by an uneven one, over many decoding windows.
    const Case cases[] = {{8000, 16000, 1}, {48000, 8000, 1}, {22050, 48000, 2}, {44100, 22050, 2}, {11025, 44100, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " to " << c.deviceRate << ", " << c.channels << " channels");
        const DecodedAudio second = clip(c.clipRate, c.channels, test::sineTone(c.clipRate, c.channels, 1.0, 440));
        const std::vector<float> out =
            samplesOf<float>(toDeviceFormat(second, audioFormat(c.deviceRate, c.channels, QAudioFormat::Float)));
        // One second of a clip stays one second long at any device rate.
        ASSERT_NEAR(double(out.size()), double(c.deviceRate * c.channels), 2.0 * c.channels);
        // The same tone, sample for sample, at the device's rate (away from the ends, where the filter starts).
        const std::vector<float> ideal = test::sineTone(c.deviceRate, c.channels, 1.0, 440);
        double worst = 0;
        for (std::size_t i = out.size() / 100; i < out.size() - out.size() / 100; ++i)
            worst = std::max(worst, double(std::abs(out[i] - ideal[i])));
        EXPECT_LT(worst, 2e-3);
    }
}

// The rate converter's filter holds back the end of a clip until it is told
// the clip ends. Let out, the last milliseconds sound, also far up, where that
// tail is more device frames than one decoding window holds.
TEST(ToDeviceFormat, ResamplingKeepsTheClipsEnd)
{
    struct Case {
        int clipRate;
        int deviceRate;
        int channels;
    };
    const Case cases[] = {{8000, 48000, 1}, {8000, 192000, 1}, {4000, 192000, 2}, {44100, 8000, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clipRate << " to " << c.deviceRate << ", " << c.channels << " channels");
        const double hertz = c.clipRate / 20.0;
        const DecodedAudio clipAudio = clip(c.clipRate, c.channels, test::sineTone(c.clipRate, c.channels, 0.2, hertz));
        const std::vector<float> out =
            samplesOf<float>(toDeviceFormat(clipAudio, audioFormat(c.deviceRate, c.channels, QAudioFormat::Float)));
        // As long as the clip, to within one of its frames.
        const double frames = double(out.size()) / c.channels;
        const double ratio = double(c.deviceRate) / c.clipRate;
        EXPECT_NEAR(frames, double(clipAudio.frames()) * ratio, std::max(2.0, ratio));
        // And its last 10 ms hold the tone, not silence.
        const std::size_t tail = std::size_t(c.deviceRate / 100) * std::size_t(c.channels);
        ASSERT_GT(out.size(), tail);
        double energy = 0;
        for (std::size_t i = out.size() - tail; i < out.size(); ++i)
            energy += double(out[i]) * out[i];
        const double rms = std::sqrt(energy / double(tail));
        EXPECT_GT(rms, 0.5 * 0.5 / std::sqrt(2.0));
    }
}

TEST(ToDeviceFormat, EmptyClipGivesNoBytes)
{
    EXPECT_TRUE(toDeviceFormat(clip(8000, 1, {}), audioFormat(8000, 1, QAudioFormat::Int16)).isEmpty());
}

} // namespace
} // namespace tessaly
