#include "audio/ClipConverter.h"
#include "audio/Loudness.h"
#include "audio/SentenceAudio.h"
#include "support/TestDatabase.h"
#include "support/WavFixture.h"

#include <QAudioFormat>
#include <QTemporaryDir>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <gtest/gtest.h>

// A float recording may hold samples that are not numbers (NaN, ±inf). They
// decode as silence, so that neither the loudness measure nor the device ever
// sees them, and what is heard stays under the levelling's ceiling.
namespace tessaly {
namespace {

constexpr int kRate = 16000;
constexpr std::size_t kRunStart = 4000;
constexpr std::size_t kRunLength = 400;
// The largest 16-bit sample the true-peak ceiling allows.
const double kCeilingSample = 32767 * std::pow(10.0, kTruePeakCeiling / 20);

// A quiet tone (about -33 LUFS, raised by levelling) with a run of `value` in it.
std::vector<float> quietToneWith(float value)
{
    std::vector<float> samples = test::sineTone(kRate, 1, 1.0, 440, 0.03);
    std::fill_n(samples.begin() + std::ptrdiff_t(kRunStart), kRunLength, value);
    return samples;
}

struct OddSample {
    const char* name;
    int format;
    float value;
    qint64 silenced; // samples read as silence
};

const OddSample kOddSamples[] = {
    {"float_nan", SF_FORMAT_WAV | SF_FORMAT_FLOAT, std::numeric_limits<float>::quiet_NaN(), kRunLength},
    {"float_plus_inf", SF_FORMAT_WAV | SF_FORMAT_FLOAT, std::numeric_limits<float>::infinity(), kRunLength},
    {"float_minus_inf", SF_FORMAT_WAV | SF_FORMAT_FLOAT, -std::numeric_limits<float>::infinity(), kRunLength},
    {"double_nan", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, std::numeric_limits<float>::quiet_NaN(), kRunLength},
    {"double_minus_inf", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, -std::numeric_limits<float>::infinity(), kRunLength},
    // Near misses: the largest numbers are numbers, levelled like any other.
    {"float_largest", SF_FORMAT_WAV | SF_FORMAT_FLOAT, FLT_MAX, 0},
    {"float_lowest", SF_FORMAT_WAV | SF_FORMAT_FLOAT, -FLT_MAX, 0},
};

class OddSamples : public ::testing::TestWithParam<OddSample> {
protected:
    const std::vector<float> written = quietToneWith(GetParam().value);
    const QByteArray wav = test::makeWav(GetParam().format, kRate, 1, written);
};

TEST_P(OddSamples, DecodeAsSilenceAndAreCounted)
{
    ASSERT_FALSE(wav.isEmpty());
    EXPECT_TRUE(isReadableAudio(wav));
    EXPECT_EQ(nonFiniteSamples(wav), GetParam().silenced);

    const std::unique_ptr<WavStream> stream = WavStream::open(wav);
    ASSERT_TRUE(stream);
    // Read in odd pieces, so that runs cross the chunks' edges.
    std::vector<float> decoded;
    std::vector<float> chunk(333);
    for (qint64 read; (read = stream->read(chunk.data(), qint64(chunk.size()))) > 0;)
        decoded.insert(decoded.end(), chunk.begin(), chunk.begin() + read);
    ASSERT_EQ(decoded.size(), written.size());
    EXPECT_EQ(stream->silencedSamples(), GetParam().silenced);
    for (std::size_t i = 0; i < written.size(); ++i) {
        const float expected = std::isfinite(written[i]) ? written[i] : 0.0f;
        ASSERT_EQ(decoded[i], expected) << "sample " << i;
    }
}

// As the sound device and `say` take it: 16-bit samples, levelled.
TEST_P(OddSamples, LevelledPlaybackStaysUnderTheCeiling)
{
    const std::optional<ClipLoudness> loudness = measureLoudness(wav);
    ASSERT_TRUE(loudness);
    const std::unique_ptr<ClipSource> clip = ClipConverter::openShaped(wav, ClipShape{levellingGain(*loudness), 1.0});
    ASSERT_TRUE(clip);
    QAudioFormat format;
    format.setSampleRate(kRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    clip->setOutputFormat(format);
    std::vector<qint16> heard;
    std::vector<qint16> chunk(500);
    for (qint64 read; (read = clip->read(reinterpret_cast<char*>(chunk.data()), 1000)) > 0;)
        heard.insert(heard.end(), chunk.begin(), chunk.begin() + read / 2);
    ASSERT_EQ(heard.size(), written.size());
    int peak = 0;
    for (qint16 sample : heard)
        peak = std::max(peak, std::abs(int(sample)));
    EXPECT_LE(peak, kCeilingSample);
    if (GetParam().silenced > 0) {
        // The rest of the clip is levelled as if the run were silence: raised, not lost.
        EXPECT_NEAR(20 * std::log10(levellingGain(*loudness)),
                    20 * std::log10(levellingGain(*measureLoudness(test::makeWav(GetParam().format, kRate, 1,
                                                                                  quietToneWith(0.0f))))),
                    0.01);
        EXPECT_GT(peak, 0.03 * 32767 * 2) << "the tone around the run is heard";
    }
}

TEST_P(OddSamples, SentenceAudioWritesThemAsSilenceAndCountsTheClip)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sentence.wav"));
    const QByteArray clean = test::makeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, kRate, 1, quietToneWith(0.0f));
    const SentenceShaping levelled{1.0, [](const QByteArray& clip) { return levellingGain(*measureLoudness(clip)); }};
    const SentenceWav result = writeSentenceWav(path, {clean, wav, clean}, 1000, levelled);
    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.decoded, 3);
    EXPECT_EQ(result.silenced, GetParam().silenced > 0 ? 1 : 0);

    const std::optional<DecodedAudio> sentence = test::decodeWav(test::readFile(path));
    ASSERT_TRUE(sentence);
    float peak = 0;
    for (float sample : sentence->samples)
        peak = std::max(peak, std::abs(sample));
    EXPECT_LE(peak * 32767, kCeilingSample);
}

INSTANTIATE_TEST_SUITE_P(Encodings, OddSamples, ::testing::ValuesIn(kOddSamples),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NonFiniteSamples, NoneInRecordingsOfIntegersOrInBytesThatAreNotAudio)
{
    for (const test::WavEncoding& encoding : test::allWavEncodings()) {
        const QByteArray wav = test::makeWav(encoding.format, 8000, 1, test::sineTone(8000, 1, 0.2, 440));
        EXPECT_EQ(nonFiniteSamples(wav), 0) << encoding.name;
    }
    EXPECT_EQ(nonFiniteSamples(QByteArray()), 0);
    EXPECT_EQ(nonFiniteSamples(QByteArrayLiteral("RIFF not a recording")), 0);
}

} // namespace
} // namespace tessaly
