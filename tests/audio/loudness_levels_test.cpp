#include "audio/Loudness.h"
#include "support/WavFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

// The loudness of each recording is measured once and kept in the learner's
// file under the hash of its bytes; a missing or outdated row is measured again.
namespace tessaly {
namespace {

double decibels(float gain) { return 20 * std::log10(double(gain)); }

class LoudnessLevelsTest : public ::testing::Test {
protected:
    UserFile open() const { return UserFile::open(dir.filePath(QStringLiteral("user.sqlite"))); }

    QTemporaryDir dir;
    // -6 dBFS, about -9.6 LUFS: levelled down by about 10 dB.
    const QByteArray clip =
        test::makeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 16000, 1, test::sineTone(16000, 1, 1.0, 440, 0.5));
    const float measuredGain = levellingGain(*measureLoudness(clip));
};

TEST_F(LoudnessLevelsTest, MeasuredOnceThenReused)
{
    UserFile file = open();
    EXPECT_NEAR(decibels(measuredGain), kLoudnessTarget - (-9.6), 0.5);
    EXPECT_EQ(file.loudness(recordingHash(clip)), std::nullopt);

    EXPECT_EQ(levellingGainFor(&file, clip), measuredGain);
    const std::optional<ClipLoudness> kept = file.loudness(recordingHash(clip));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->method, kLoudnessMethod);
    EXPECT_EQ(levellingGain(*kept), measuredGain);

    // A kept row is believed: the clip is not measured again.
    file.setLoudness(recordingHash(clip), {-40.0, -30.0, kLoudnessMethod});
    EXPECT_NEAR(decibels(levellingGainFor(&file, clip)), 20.0, 1e-4);
    EXPECT_NEAR(decibels(levellingGainFor(&file, clip)), 20.0, 1e-4);
}

TEST_F(LoudnessLevelsTest, OutdatedOrMissingRowsAreMeasuredAgain)
{
    UserFile file = open();
    for (int method : {kLoudnessMethod - 1, kLoudnessMethod + 1}) {
        SCOPED_TRACE(method);
        file.setLoudness(recordingHash(clip), {-40.0, -30.0, method});
        EXPECT_EQ(levellingGainFor(&file, clip), measuredGain);
        EXPECT_EQ(file.loudness(recordingHash(clip))->method, kLoudnessMethod) << "and the row replaced";
    }

    // A changed recording is other bytes: its own row, whatever the old one said.
    QByteArray changed = clip;
    changed[changed.size() - 1] = char(changed[changed.size() - 1] ^ 0x01);
    EXPECT_NE(recordingHash(changed), recordingHash(clip));
    EXPECT_NEAR(decibels(levellingGainFor(&file, changed)), decibels(measuredGain), 0.01);
    EXPECT_TRUE(file.loudness(recordingHash(changed)));
}

TEST_F(LoudnessLevelsTest, WithoutAWritableFileEachClipIsMeasured)
{
    EXPECT_EQ(levellingGainFor(nullptr, clip), measuredGain);
    EXPECT_EQ(levellingGainFor(nullptr, QByteArrayLiteral("not a recording")), 1.0f);

    { open(); }
    const QString path = dir.filePath(QStringLiteral("user.sqlite"));
    QFile::setPermissions(path, QFileDevice::ReadOwner);
    if (QFile(path).open(QIODevice::WriteOnly))
        GTEST_SKIP() << "running as a user who writes read-only files";
    UserFile readOnly = open();
    EXPECT_EQ(levellingGainFor(&readOnly, clip), measuredGain);
    EXPECT_EQ(readOnly.loudness(recordingHash(clip)), std::nullopt);
}

} // namespace
} // namespace tessaly
