// Damaged and hostile recordings through everything that reads them: the
// import, playback's feed and sentence audio. These tests run under a limit on
// the process's address space (see limitAddressSpace).

#include "audio/ClipConverter.h"
#include "audio/ReadingChoice.h"
#include "audio/RecordingImport.h"
#include "audio/SentenceAudio.h"
#include "limits/AddressSpace.h"
#include "platform/ClipDevice.h"
#include "support/TestStatements.h"
#include "support/DictionaryTest.h"
#include "support/TableRows.h"
#include "support/WavFixture.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

using test::limitAddressSpace;

// A corpus entry: the name becomes the file stem in the import test, the recording key in the
// sentence test, and the label of every failure message; the bytes are what gets written or
// stored.
struct HostileWav {
    QString name;
    QByteArray bytes;
};

// Starts from the fixture's default header and applies one lambda's edits, so each corpus line
// states only the fields it breaks and every other field keeps its default.
test::WavHeader header(const std::function<void(test::WavHeader&)>& change)
{
    test::WavHeader h;
    change(h);
    return h;
}

// Headers with absurd claims, cut files, and valid files of every encoding
// with bytes of their headers overwritten at random (the same every run).
QList<HostileWav> hostileCorpus()
{
    QList<HostileWav> corpus;
    const auto add = [&](const char* name, const QByteArray& bytes) { corpus.append({QString::fromLatin1(name), bytes}); };
    // This group pushes the sample rate to zero, tiny values, the largest signed and unsigned
    // 32-bit values, and a value just past a round rate. Channel and bit-depth cases follow the
    // same pattern, ending at 65535, the largest 16-bit value.
    add("rate0", test::handMadeWav(header([](auto& h) { h.sampleRate = 0; })));
    add("rate1", test::handMadeWav(header([](auto& h) { h.sampleRate = 1; h.dataBytes = 40000; })));
    add("rate999", test::handMadeWav(header([](auto& h) { h.sampleRate = 999; })));
    add("rate384001", test::handMadeWav(header([](auto& h) { h.sampleRate = 384001; })));
    add("rateMax", test::handMadeWav(header([](auto& h) { h.sampleRate = 2147483647u; h.dataBytes = 2000; })));
    add("rateAllOnes", test::handMadeWav(header([](auto& h) { h.sampleRate = 0xFFFFFFFFu; })));
    add("channels0", test::handMadeWav(header([](auto& h) { h.channels = 0; })));
    add("channels9", test::handMadeWav(header([](auto& h) { h.channels = 9; h.dataBytes = 180; })));
    add("channels1024", test::handMadeWav(header([](auto& h) { h.channels = 1024; h.dataBytes = 4096; })));
    add("channels65535", test::handMadeWav(header([](auto& h) { h.channels = 65535; })));
    add("bits0", test::handMadeWav(header([](auto& h) { h.bitsPerSample = 0; })));
    add("bits1", test::handMadeWav(header([](auto& h) { h.bitsPerSample = 1; })));
    add("bits7", test::handMadeWav(header([](auto& h) { h.bitsPerSample = 7; })));
    add("bits12", test::handMadeWav(header([](auto& h) { h.bitsPerSample = 12; })));
    add("bits64", test::handMadeWav(header([](auto& h) { h.bitsPerSample = 64; })));
    add("bitsMax", test::handMadeWav(header([](auto& h) { h.bitsPerSample = 65535; })));
    // Known and unknown format tags with the extra header bytes those formats carry left out.
    add("floatBits16", test::handMadeWav(header([](auto& h) { h.formatTag = 3; })));
    add("imaNoExtra", test::handMadeWav(header([](auto& h) { h.formatTag = 0x11; h.bitsPerSample = 4; })));
    add("gsmNoExtra", test::handMadeWav(header([](auto& h) { h.formatTag = 0x31; h.bitsPerSample = 0; })));
    add("extensibleNoExtra", test::handMadeWav(header([](auto& h) { h.formatTag = 0xFFFE; })));
    add("unknownTag", test::handMadeWav(header([](auto& h) { h.formatTag = 0x1234; })));
    // headerOnly carries no data. claimsAllOnes declares 0xFFFFFFFF data bytes. claimsMissing
    // declares 1u << 30 (1073741824) bytes but holds none, so a reader that reserved what the
    // header claims would ask for about 1 GiB, past the 384 MiB headroom that limitAddressSpace
    // leaves.
    add("headerOnly", test::handMadeWav(header([](auto& h) { h.dataBytes = 0; })));
    add("claimsAllOnes", test::handMadeWav(header([](auto& h) { h.declaredDataBytes = 0xFFFFFFFFu; })));
    add("claimsMissing", test::handMadeWav(header([](auto& h) { h.dataBytes = 0; h.declaredDataBytes = 1u << 30; })));
    // Only the first 30 bytes of a default file, cut inside its header.
    add("cutHeader", test::handMadeWav({}).left(30));
    // A fixed seed, so the overwritten bytes are the same on every run and a failure can be
    // reproduced.
    QRandomGenerator random(20240611);
    for (const test::WavEncoding& encoding : test::allWavEncodings()) {
        // Mono: some encodings hold no more than one channel.
        const QByteArray valid = test::makeWav(encoding.format, 8000, 1, test::sineTone(8000, 1, 0.05, 440));
        // An empty result means makeWav could not build this encoding; the failure is recorded and
        // the loop goes on, so the other encodings still enter the corpus.
        if (valid.isEmpty()) {
            ADD_FAILURE() << encoding.name;
            continue;
        }
        // Eight variants per encoding, each with four bytes overwritten at random positions below
        // 80, or below the file size if the file is shorter. A flip can hit the same byte twice or
        // write the value already there, so a variant may stay readable; the tests compare against
        // isReadableAudio instead of assuming that every variant is refused.
        for (int variant = 0; variant < 8; ++variant) {
            QByteArray bytes = valid;
            for (int flip = 0; flip < 4; ++flip)
                bytes[random.bounded(qMin<qsizetype>(bytes.size(), 80))] = char(random.bounded(256));
            corpus.append({QStringLiteral("%1_%2").arg(QLatin1String(encoding.name)).arg(variant), bytes});
        }
    }
    return corpus;
}

class HostileRecordingsTest : public test::DictionaryTest {
protected:
    // prepare runs before each test body, so the limit is in place before any hostile byte is
    // read.
    void prepare() override { limitAddressSpace(); }
};

TEST_P(HostileRecordingsTest, ImportStoresOnlyReadableAudio)
{
    const QString folder = QDir(dictionary->folder()).filePath(QStringLiteral("sound"));
    const QList<HostileWav> corpus = hostileCorpus();
    qint64 readable = 0;
    for (const HostileWav& wav : corpus) {
        test::writeFile(QDir(folder).filePath(wav.name + QStringLiteral(".wav")), wav.bytes);
        // isReadableAudio is the yardstick. The import's imported and notAudio counts must split
        // the corpus exactly as it does.
        readable += isReadableAudio(wav.bytes) ? 1 : 0;
    }
    Database database = dictionary->open();
    const RecordingImportReport report = importRecordings(database, folder);

    EXPECT_EQ(report.listed, corpus.size());
    EXPECT_EQ(report.imported, readable);
    EXPECT_EQ(report.notAudio.size(), corpus.size() - readable);
    // Named here so that these entries must be refused even if isReadableAudio and the import both
    // wrongly accepted them.
    for (const char* refused : {"rate1", "rateMax", "channels1024", "headerOnly", "claimsMissing", "unknownTag"})
        EXPECT_TRUE(report.notAudio.contains(QLatin1String(refused) + QStringLiteral(".wav"))) << refused;
    // Every stored recording, read back from its du column, must reopen within the rate and
    // channel bounds, so a damaged variant cannot slip out-of-range audio into the dictionary.
    for (const test::Row& row : test::rows(database, sql::kAllReadings)) {
        const std::unique_ptr<WavStream> stream = WavStream::open(row.value(QStringLiteral("du")).toByteArray());
        ASSERT_NE(stream, nullptr);
        EXPECT_GE(stream->sampleRate(), kMinSampleRate);
        EXPECT_LE(stream->sampleRate(), kMaxSampleRate);
        EXPECT_LE(stream->channels(), kMaxChannels);
    }
}

// Rows stored before recordings were checked: sentence audio reads them back
// from the dictionary, keeps the bad ones as silence and counts them.
TEST_P(HostileRecordingsTest, SentenceAudioKeepsStoredBadClipsSilentAndCountsThem)
{
    const QList<HostileWav> corpus = hostileCorpus();
    const QByteArray normal = test::toneWav(8000, 0.1);
    {
        Database database = dictionary->open();
        test::addRecording(database, QStringLiteral("normal"), normal);
        for (const HostileWav& wav : corpus)
            test::addRecording(database, wav.name, wav.bytes);
    }
    Database database = dictionary->open();
    const QHash<QString, QByteArray> stored = loadRecordings(database, [&] {
        QStringList keys{QStringLiteral("normal")};
        for (const HostileWav& wav : corpus)
            keys << wav.name;
        return keys;
    }());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.wav"));
    constexpr int kGapMs = 450;
    // Each sentence is normal, hostile, normal, with 450 ms gaps. At 8000 frames a second a gap is
    // 3600 frames and the 0.1 s tone is 800, giving 8000 frames whatever the middle clip holds.
    for (const HostileWav& wav : corpus) {
        const SentenceWav written =
            writeSentenceWav(path, {stored.value(QStringLiteral("normal")), stored.value(wav.name), normal}, kGapMs);
        // A bad middle clip must not fail the write. It only moves the count from decoded to
        // undecoded.
        ASSERT_TRUE(written.error.isEmpty()) << wav.name.toStdString() << ": " << written.error.toStdString();
        EXPECT_EQ(written.decoded + written.undecoded, 3) << wav.name.toStdString();
        EXPECT_EQ(written.undecoded, isReadableAudio(wav.bytes) ? 0 : 1) << wav.name.toStdString();
        // Two gaps and the last clip: a bad clip never stretches the sentence.
        EXPECT_EQ(written.frames, 2 * 3600 + 800) << wav.name.toStdString();
    }
}

// Playback's feed, at a usual device format: a bad clip gives silence at once,
// a damaged but readable one no more than its own length.
TEST(HostileRecordingsPlayback, FeedEndsForEveryClip)
{
    limitAddressSpace();
    QAudioFormat format;
    format.setSampleRate(48000);
    format.setChannelCount(2);
    format.setSampleFormat(QAudioFormat::Int16);
    for (const HostileWav& wav : hostileCorpus()) {
        std::unique_ptr<WavStream> stream = WavStream::open(wav.bytes);
        // The clip's own length rescaled to the device's 48000 Hz, plus 2 frames of slack. For
        // example, 400 frames at 8000 Hz give 400 * 48000 / 8000 + 2 = 2402. A clip that
        // WavStream::open refuses gets 0, so its feed must give nothing.
        const qint64 claimed = stream ? stream->frames() * 48000 / stream->sampleRate() + 2 : 0;
        // For a refused clip, stream is null here and that null is passed on to the converter.
        ClipDevice device(std::make_unique<ClipConverter>(std::move(stream)), format);
        device.open(QIODevice::ReadOnly);
        qint64 frames = 0;
        // Reads 65536-byte pieces until an empty read. At 2 channels of Int16 a frame is 4 bytes,
        // so a piece holds at most 16384 frames. A feed that never ran dry would keep this loop
        // going.
        for (QByteArray piece = device.read(1 << 16); !piece.isEmpty(); piece = device.read(1 << 16))
            frames += piece.size() / format.bytesPerFrame();
        EXPECT_LE(frames, claimed) << wav.name.toStdString();
        // Sound appears exactly when the clip is readable: none for a bad clip, some for a good
        // one.
        EXPECT_EQ(frames > 0, isReadableAudio(wav.bytes)) << wav.name.toStdString();
    }
}

// Runs both fixtures once per database kind, with kindName naming each instance.
INSTANTIATE_TEST_SUITE_P(BothDatabases, HostileRecordingsTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
