#include "audio/DecodedAudio.h"
#include "support/WavFixture.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

struct DecodeCase {
    test::WavEncoding encoding;
    int sampleRate;
    int channels;
};

std::vector<DecodeCase> decodeCases()
{
    std::vector<DecodeCase> cases;
    for (const test::WavEncoding& encoding : test::allWavEncodings()) {
        cases.push_back({encoding, 8000, 1});
        // GSM 6.10 in WAV is mono only.
        cases.push_back({encoding, 44100, (encoding.format & SF_FORMAT_SUBMASK) == SF_FORMAT_GSM610 ? 1 : 2});
    }
    cases.push_back({test::allWavEncodings()[1], 11025, 2});
    cases.push_back({test::allWavEncodings()[1], 96000, 1});
    return cases;
}

std::string decodeCaseName(const ::testing::TestParamInfo<DecodeCase>& info)
{
    return std::string(info.param.encoding.name) + "_" + std::to_string(info.param.sampleRate) + "_"
           + std::to_string(info.param.channels) + "ch";
}

class DecodeEncoding : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeEncoding, GivesTheWrittenFrames)
{
    const DecodeCase& c = GetParam();
    const std::vector<float> written = test::sineTone(c.sampleRate, c.channels, 0.3, 440);
    const QByteArray bytes = test::makeWav(c.encoding.format, c.sampleRate, c.channels, written);
    ASSERT_FALSE(bytes.isEmpty()) << "libsndfile could not write the fixture";

    const std::optional<DecodedAudio> decoded = test::decodeWav(bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->sampleRate, c.sampleRate);
    EXPECT_EQ(decoded->channels, c.channels);
    const qint64 writtenFrames = qint64(written.size()) / c.channels;
    // Block codecs pad their last block with silence.
    EXPECT_GE(decoded->frames(), writtenFrames);
    EXPECT_LE(decoded->frames(), writtenFrames + 4096);

    double squaredError = 0;
    for (std::size_t i = 0; i < written.size(); ++i) {
        const double difference = decoded->samples[i] - written[i];
        squaredError += difference * difference;
    }
    EXPECT_LT(std::sqrt(squaredError / double(written.size())), c.encoding.tolerance);
}

INSTANTIATE_TEST_SUITE_P(AllEncodings, DecodeEncoding, ::testing::ValuesIn(decodeCases()), decodeCaseName);

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

TEST(DecodeWav, RefusesBytesThatAreNotAudio)
{
    const QByteArray wav = test::makeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, test::sineTone(8000, 1, 0.1, 440));
    const std::vector<std::pair<const char*, QByteArray>> cases{
        {"no bytes", QByteArray()},
        {"random bytes", randomBytes(100000)},
        {"text", QByteArrayLiteral("ka5 is not a recording")},
        {"a WAV header cut before its format", wav.left(20)},
    };
    for (const auto& [name, bytes] : cases)
        EXPECT_FALSE(test::decodeWav(bytes).has_value()) << name;
}

TEST(DecodeWav, TruncatedDataGivesTheFramesThatArePresent)
{
    const std::vector<float> written = test::sineTone(8000, 1, 0.5, 440);
    const QByteArray wav = test::makeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, written);
    const QByteArray cut = wav.left(wav.size() - 2000); // 1000 frames of 16-bit mono missing

    const std::optional<DecodedAudio> decoded = test::decodeWav(cut);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->frames(), qint64(written.size()) - 1000);
    EXPECT_NEAR(decoded->samples[100], written[100], 1e-3);
}

TEST(ReadableAudio, HoldsOnlyWithinTheBoundsAtTheExactValueAndOnePast)
{
    struct Case {
        const char* name;
        test::WavHeader header;
        bool readable;
    };
    const auto with = [](auto change) {
        test::WavHeader header;
        change(header);
        return header;
    };
    const Case cases[] = {
        {"plain", {}, true},
        {"rate 999 Hz", with([](auto& h) { h.sampleRate = 999; }), false},
        {"rate 1000 Hz", with([](auto& h) { h.sampleRate = 1000; }), true},
        {"rate 384000 Hz", with([](auto& h) { h.sampleRate = 384000; }), true},
        {"rate 384001 Hz", with([](auto& h) { h.sampleRate = 384001; }), false},
        {"rate 1 Hz", with([](auto& h) { h.sampleRate = 1; }), false},
        {"rate 2^31-1 Hz", with([](auto& h) { h.sampleRate = 2147483647u; }), false},
        {"8 channels", with([](auto& h) { h.channels = 8; h.dataBytes = 16 * 10; }), true},
        {"9 channels", with([](auto& h) { h.channels = 9; h.dataBytes = 18 * 10; }), false},
        {"1024 channels", with([](auto& h) { h.channels = 1024; h.dataBytes = 2048 * 2; }), false},
        {"0 channels", with([](auto& h) { h.channels = 0; }), false},
        {"one frame", with([](auto& h) { h.dataBytes = 2; }), true},
        {"no frames", with([](auto& h) { h.dataBytes = 0; }), false},
        {"header claims frames that are missing", with([](auto& h) { h.dataBytes = 0; h.declaredDataBytes = 4000; }),
         false},
        {"unknown format tag", with([](auto& h) { h.formatTag = 0x1234; }), false},
    };
    for (const Case& c : cases) {
        const QByteArray wav = test::handMadeWav(c.header);
        EXPECT_EQ(isReadableAudio(wav), c.readable) << c.name;
        // What is not readable is not decoded either: it plays as silence.
        if (!c.readable) {
            EXPECT_EQ(WavStream::open(wav), nullptr) << c.name;
        }
    }
}

} // namespace
} // namespace tessaly
