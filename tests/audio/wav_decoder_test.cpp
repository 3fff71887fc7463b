/*
 * Tests WAV decoding and the readability check it shares with playback. decodeWav is run over
 * every encoding the fixture can write, then over bytes that are not audio, over cut-off data, and
 * over RIFF files built byte by byte so that chunk sizes can overrun the file, be odd, or surround
 * the data. The last test pins the header bounds within which isReadableAudio holds and
 * WavStream::open gives a stream. riffWave, pcmFormat and samples16 build the files, and the frame
 * values are chosen so that a misplaced, repeated or foreign frame shows.
 */
#include "audio/DecodedAudio.h"
#include "support/WavFixture.h"

#include <QRandomGenerator>
#include <algorithm>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

struct DecodeCase {
    test::WavEncoding encoding;
    int sampleRate;
    int channels;
};

// Every encoding is tried at 8000 Hz mono and 44100 Hz stereo, or mono for GSM 6.10. The encoding
// at index 1 also gets 11025 Hz stereo and 96000 Hz mono.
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

// Gives test names such as "<encoding>_44100_2ch".
std::string decodeCaseName(const ::testing::TestParamInfo<DecodeCase>& info)
{
    return std::string(info.param.encoding.name) + "_" + std::to_string(info.param.sampleRate) + "_"
           + std::to_string(info.param.channels) + "ch";
}

class DecodeEncoding : public ::testing::TestWithParam<DecodeCase> {};

// Rate and channel count must come back unchanged. The frame count may exceed what was written by
// at most 4096 padded frames, and the RMS error, taken over the written samples only so the
// padding is not counted, must stay below the encoding's tolerance.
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

// The fixed seed 7 makes the random bytes the same on every run.
QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char& byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// The 20-byte prefix holds the RIFF header and the first chunk's id and size but none of its
// payload.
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

// A 0.5 s mono tone at 8000 Hz is 4000 frames; cutting 2000 bytes off the end removes 1000
// two-byte frames from the trailing data chunk, leaving 3000. The frames that remain must still be
// in place.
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

// A RIFF file built chunk by chunk, each chunk's size field as given (its
// payload's size unless told otherwise) and a pad byte after an odd payload,
// as the format wants; so chunks can end at the file's end, past it, or on an
// odd byte.
struct Chunk {
    // declaredSize, when set, is written in place of the payload's real size.
    Chunk(QByteArray id, QByteArray payload, std::optional<quint32> declaredSize = std::nullopt)
        : id(std::move(id)), payload(std::move(payload)), declaredSize(declaredSize)
    {
    }
    QByteArray id;
    QByteArray payload;
    std::optional<quint32> declaredSize;
};

// Writes the low byte first: 8000 (0x1F40) becomes 40 1F 00 00.
void appendLe32(QByteArray& out, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.append(char((value >> shift) & 0xff));
}

// The default RIFF size counts "WAVE" and each chunk's header, payload and pad byte. A declared
// chunk size never changes how many bytes are written, only the field.
QByteArray riffWave(const QList<Chunk>& chunks, std::optional<quint32> declaredRiffSize = {})
{
    QByteArray body("WAVE");
    for (const Chunk& chunk : chunks) {
        body += chunk.id;
        appendLe32(body, chunk.declaredSize.value_or(quint32(chunk.payload.size())));
        body += chunk.payload;
        if (chunk.payload.size() % 2 == 1)
            body += '\0';
    }
    QByteArray file("RIFF");
    appendLe32(file, declaredRiffSize.value_or(quint32(body.size())));
    return file + body;
}

// The format chunk of plain PCM at 8000 Hz, mono.
QByteArray pcmFormat(quint16 bitsPerSample)
{
    // Gives the 16-byte PCM format payload: tag 1, one channel, 8000 Hz, byte rate 8000 times the
    // block align (2 for 16 bits, 1 for 8), the block align, then bits per sample.
    const quint16 blockAlign = bitsPerSample / 8;
    QByteArray format;
    const auto le16 = [&](quint16 value) { format.append(char(value & 0xff)).append(char(value >> 8)); };
    le16(1);
    le16(1);
    appendLe32(format, 8000);
    appendLe32(format, 8000 * blockAlign);
    le16(blockAlign);
    le16(bitsPerSample);
    return format;
}

// `frames` 16-bit samples, frame n holding n * 1000 + 500, so a frame read
// from the wrong place, twice or from another chunk shows.
QByteArray samples16(int frames)
{
    QByteArray data;
    for (int n = 0; n < frames; ++n) {
        // Past 65535 the value wraps: frame 66 gives 66500 - 65536 = 964.
        const auto value = quint16(n * 1000 + 500);
        data.append(char(value & 0xff)).append(char(value >> 8));
    }
    return data;
}

// No wrap or sign is applied, so this matches samples16 only while n * 1000 + 500 stays below
// 32768, that is for n up to 32.
std::vector<float> expected16(int frames)
{
    std::vector<float> values;
    for (int n = 0; n < frames; ++n)
        values.push_back(float(n * 1000 + 500) / 32768.0f);
    return values;
}

// Chunks ending at the file's end, one byte or one frame past it, on an odd
// byte, and chunks around the data: the frames decoded are exactly those the
// data chunk holds within the file, never a byte of another chunk.
TEST(DecodeWav, ChunksAtTheFilesEndAndOddSizes)
{
    const QByteArray format = pcmFormat(16);
    const QByteArray data = samples16(10);
    const QByteArray text("ka5 ");
    struct Case {
        const char* name;
        QByteArray wav;
        int frames; // 0: not readable
    };
    // The data is 10 frames, or 20 bytes. A declared size of 21, of 22 or of 0xffffffff still
    // yields just the 10 frames present, and 19 bytes drop the half frame to give 9. The LIST-like
    // chunk declared 4 + 8 + 20 + 1 bytes swallows the data chunk's header and payload, so no data
    // is found. The RIFF size of 56 + 1 counts "WAVE", the fmt chunk and the data chunk, plus one.
    const Case cases[] = {
        {"data ends at the file's end", riffWave({{"fmt ", format}, {"data", data}}), 10},
        {"data declared one byte past the end", riffWave({{"fmt ", format}, {"data", data, 21}}), 10},
        {"data declared one frame past the end", riffWave({{"fmt ", format}, {"data", data, 22}}), 10},
        {"data declared as far as can be", riffWave({{"fmt ", format}, {"data", data, 0xffffffffu}}), 10},
        {"data declared one byte short: the half frame goes",
         riffWave({{"fmt ", format}, {"data", data.left(19)}}), 9},
        {"data of one frame", riffWave({{"fmt ", format}, {"data", data.left(2)}}), 1},
        {"data of half a frame", riffWave({{"fmt ", format}, {"data", data.left(1)}}), 0},
        {"data of no bytes", riffWave({{"fmt ", format}, {"data", {}}}), 0},
        {"no data chunk", riffWave({{"fmt ", format}}), 0},
        {"an odd chunk and its pad byte before the data",
         riffWave({{"fmt ", format}, {"abcd", QByteArray("xyz")}, {"data", data}}), 10},
        {"an empty chunk before the data", riffWave({{"fmt ", format}, {"abcd", {}}, {"data", data}}), 10},
        {"a chunk after the data", riffWave({{"fmt ", format}, {"data", data}, {"abcd", text.repeated(8)}}), 10},
        {"an odd chunk after the data", riffWave({{"fmt ", format}, {"data", data}, {"abcd", QByteArray("xyz")}}),
         10},
        {"a chunk before the data that runs one byte past the end",
         riffWave({{"fmt ", format}, {"abcd", text, quint32(4 + 8 + data.size() + 1)}, {"data", data}}), 0},
        {"RIFF size one past the file's end", riffWave({{"fmt ", format}, {"data", data}}, 4 + 8 + 16 + 8 + 20 + 1),
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DecodedAudio> decoded = test::decodeWav(c.wav);
        // isReadableAudio must agree: readable exactly when at least one frame decodes.
        EXPECT_EQ(isReadableAudio(c.wav), c.frames > 0);
        if (c.frames == 0)
            continue;
        ASSERT_TRUE(decoded.has_value());
        const std::vector<float> expected = expected16(c.frames);
        ASSERT_EQ(decoded->samples.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i)
            EXPECT_FLOAT_EQ(decoded->samples[i], expected[i]) << "frame " << i;
    }
}

// libsndfile skips a chunk too large for its header buffer by seeking from
// where it stands: past a large LIST chunk before the data, and past a large
// data chunk to the chunks after it. Either way every frame decodes, from the
// data chunk alone.
TEST(DecodeWav, SkipsLargeChunksBeforeAndAfterTheData)
{
    const QByteArray format = pcmFormat(16);
    // The LIST payload is an INFO list whose ICMT entry declares size 0, followed by 3 MiB of "x".
    const QByteArray list = QByteArray("INFOICMT") + QByteArray(4, '\0') + QByteArray(3 << 20, 'x');
    struct Case {
        const char* name;
        QByteArray wav;
        int frames;
    };
    const Case cases[] = {
        {"a large LIST chunk before the data", riffWave({{"fmt ", format}, {"LIST", list}, {"data", samples16(40)}}),
         40},
        {"a large data chunk first, a LIST chunk after it",
         riffWave({{"fmt ", format}, {"data", samples16(60000)}, {"LIST", list.left(4096)}}), 60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(isReadableAudio(c.wav));
        const std::optional<DecodedAudio> decoded = test::decodeWav(c.wav);
        std::vector<float> expected;
        for (int n = 0; n < c.frames; ++n)
            expected.push_back(float(qint16(quint16(n * 1000 + 500))) / 32768.0f); // samples16 wraps at 16 bits
        // A failed decode gives no samples, so the size check fails instead of reading past an
        // empty result.
        const std::vector<float> samples = decoded ? decoded->samples : std::vector<float>();
        EXPECT_EQ(samples.size(), expected.size());
        const auto differs = std::mismatch(samples.begin(), samples.end(), expected.begin(), expected.end());
        EXPECT_TRUE(differs.first == samples.end() && differs.second == expected.end())
            << "the first frame that differs: " << (differs.first - samples.begin());
    }
}

// 8-bit samples make the data chunk itself odd: its pad byte is no sample.
TEST(DecodeWav, AnOddDataChunksPadByteIsNoSample)
{
    // 8-bit PCM is unsigned around 0x80: 0x80, 0xc0 and 0x40 give 0, (192 - 128) / 128 = 0.5 and
    // -0.5. Were the pad byte after the odd data read as a sample, it would add -1.0, and a byte
    // of the following chunk would add a value near 1.
    const QByteArray wav = riffWave({{"fmt ", pcmFormat(8)}, {"data", QByteArray("\x80\xc0\x40", 3)},
                                     {"abcd", QByteArray("\xff\xff\xff\xff", 4)}});
    const std::optional<DecodedAudio> decoded = test::decodeWav(wav);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->samples, (std::vector<float>{0.0f, 0.5f, -0.5f}));
}

// The bounds pinned are 1000 to 384000 Hz, 1 to 8 channels, at least one frame actually present
// and a known format tag. Each is checked at the exact limit and one past it. With 8 channels of
// 16 bits a frame is 16 bytes, so 16 * 10 gives 10 frames, and the channel tests size the data the
// same way.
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
            // WavStream::open gives no stream for any header isReadableAudio refuses.
            EXPECT_EQ(WavStream::open(wav), nullptr) << c.name;
        }
    }
}

} // namespace
} // namespace tessaly
