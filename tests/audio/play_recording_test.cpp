/*
 * Checks how a reading's recording is played, on both database kinds. playRecording finds the
 * first row of the reading without regard to letter case, writes its stored bytes to one scratch
 * file in the dictionary folder, sets the user's title and hands that file to the sound output,
 * then returns a PlaybackOutcome. RecordingSound logs each path and byte array it is given and can
 * act as if there were no device, while ScriptedUser keeps the titles and messages shown. The
 * cases cover missing, null, empty, non-audio and NaN-bearing recordings, an unwritable scratch
 * path and a database that fails.
 */
#include "audio/PlayRecording.h"
#include "audio/ClipConverter.h"

#include "platform/QtSoundOutput.h"
#include "support/RecordingSound.h"
#include "support/ScriptedUser.h"
#include "support/DictionaryTest.h"
#include "support/WavFixture.h"
#include "learner/LearnerFile.h"

#include <QDir>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <limits>

namespace tessaly {
namespace {

// Runs once per database kind; each test adds readings to the fixture's dictionary and then reads
// back what the scripted user and the recording sound saw.
class PlayRecordingTest : public test::DictionaryTest {
protected:
    PlaybackOutcome play(const QString& reading)
    {
        // Goes through the fixture's session, user and sound, so titles and played clips pile up
        // across calls within one test.
        return playRecording(*session, user_, sound_, reading);
    }

    // Every playback writes to this one path, so a later clip overwrites an earlier one.
    QString scratchPath() const { return QDir(dictionary->folder()).filePath(DataFolder::scratchClipName()); }

    RecordingSound sound_;
    ScriptedUser user_;
};

// Distinct pitches give distinct bytes, which lets a test tell which clip was played.
QByteArray clipOf(double hertz) { return test::toneWav(8000, 0.2, hertz); }

TEST_P(PlayRecordingTest, PlaysTheStoredBytesThroughTheScratchFile)
{
    const QByteArray ka5 = clipOf(440);
    const QByteArray ka6 = clipOf(660);
    addReading(QStringLiteral("ka5"), ka5);
    addReading(QStringLiteral("ka6"), ka6);

    EXPECT_EQ(play(QStringLiteral("ka5")), PlaybackOutcome::Started);
    EXPECT_EQ(play(QStringLiteral("ka6")), PlaybackOutcome::Started);

    EXPECT_EQ(user_.titles, (QStringList{QStringLiteral("正在朗读字音:ka5"), QStringLiteral("正在朗读字音:ka6")}));
    ASSERT_EQ(sound_.played.size(), 2);
    // The sound is handed the scratch path, so what plays is what was written there.
    EXPECT_EQ(sound_.played[0].path, scratchPath());
    EXPECT_TRUE(sound_.played[0].bytes == ka5);
    EXPECT_TRUE(sound_.played[1].bytes == ka6);
    EXPECT_TRUE(test::readFile(scratchPath()) == ka6) << "the second clip replaced the first";
}

TEST_P(PlayRecordingTest, UsesTheFirstRowOfTheReadingWhateverItsCase)
{
    const QByteArray first = clipOf(440);
    addReading(QStringLiteral("ka5"), first);
    // A second ka5 row with other bytes; asking for KA5 must still give the first row's 440 tone.
    addReading(QStringLiteral("ka5"), clipOf(880));

    EXPECT_EQ(play(QStringLiteral("KA5")), PlaybackOutcome::Started);
    ASSERT_EQ(sound_.played.size(), 1);
    EXPECT_TRUE(sound_.played[0].bytes == first);
}

TEST_P(PlayRecordingTest, ReadingWithoutRecordingPlaysNothingNotTheOldScratchFile)
{
    // A null byte array in the recording column counts as no recording, the same as the absent
    // reading zzz9 and the unmatched ka'5%.
    addReading(QStringLiteral("ka7"), QVariant(QMetaType::fromType<QByteArray>()));
    const QByteArray stale = clipOf(440);
    // The stale file must be neither played nor replaced when there is nothing to play.
    test::writeFile(scratchPath(), stale);

    for (const QString& reading : {QStringLiteral("ka7"), QStringLiteral("zzz9"), QStringLiteral("ka'5%")}) {
        EXPECT_EQ(play(reading), PlaybackOutcome::NoRecording) << reading.toStdString();
        EXPECT_EQ(user_.titles.last(), QStringLiteral("没有录音:") + reading);
    }
    EXPECT_TRUE(sound_.played.isEmpty());
    EXPECT_TRUE(test::readFile(scratchPath()) == stale);
}

TEST_P(PlayRecordingTest, EmptyRecordingIsWrittenAsAnEmptyScratchFile)
{
    addReading(QStringLiteral("ka5"), QByteArray(""));
    // Filling the scratch file first shows that the empty recording truncates it rather than
    // leaving it as it was.
    test::writeFile(scratchPath(), clipOf(440));

    EXPECT_EQ(play(QStringLiteral("ka5")), PlaybackOutcome::Started);
    ASSERT_EQ(sound_.played.size(), 1);
    EXPECT_TRUE(sound_.played[0].bytes.isEmpty());
    EXPECT_EQ(QFileInfo(scratchPath()).size(), 0);
}

TEST_P(PlayRecordingTest, UnwritableScratchFilePlaysNothing)
{
    addReading(QStringLiteral("ka5"), clipOf(440));
    ASSERT_TRUE(QDir(dictionary->folder()).mkdir(DataFolder::scratchClipName())); // a folder in the file's place

    EXPECT_EQ(play(QStringLiteral("ka5")), PlaybackOutcome::ScratchFileNotWritten);
    EXPECT_TRUE(sound_.played.isEmpty());
}

TEST_P(PlayRecordingTest, WithoutASoundDeviceTheTitleSaysSoAndNothingIsNoted)
{
    addReading(QStringLiteral("ka5"), clipOf(440));
    // From here the recording sound reports no device on each play.
    sound_.noDevice = true;

    EXPECT_EQ(play(QStringLiteral("ka5")), PlaybackOutcome::NoSoundDevice);
    // Both entry points set the playing title first and then replace it with the no-device title,
    // once per attempt.
    playShowingTitle(*session, user_, sound_, QStringLiteral("ka5"));
    EXPECT_EQ(user_.titles, (QStringList{QStringLiteral("正在朗读字音:ka5"), QStringLiteral("没有声音设备，无法朗读:ka5"),
                                         QStringLiteral("正在朗读字音:ka5"), QStringLiteral("没有声音设备，无法朗读:ka5")}));
    EXPECT_TRUE(user_.messages.isEmpty()) << "no message box per click";
    EXPECT_TRUE(openUserFile(*session).history(10).empty()) << "a clip not heard is not in the history";

    // A device again: the next click plays and says so.
    sound_.noDevice = false;
    EXPECT_EQ(play(QStringLiteral("ka5")), PlaybackOutcome::Started);
    EXPECT_EQ(user_.titles.last(), QStringLiteral("正在朗读字音:ka5"));
}

TEST_P(PlayRecordingTest, TitleSaysWhenSamplesThatAreNotNumbersPlayAsSilence)
{
    // One NaN sample in a 32-bit float WAV adds a note to the title; the largest finite float in
    // the same place adds none.
    std::vector<float> samples = test::sineTone(8000, 1, 0.2, 440);
    samples.back() = std::numeric_limits<float>::quiet_NaN();
    addReading(QStringLiteral("ka5"), test::makeWav(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, samples));
    samples.back() = std::numeric_limits<float>::max(); // a number, however loud
    addReading(QStringLiteral("ka6"), test::makeWav(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, samples));

    EXPECT_EQ(play(QStringLiteral("ka5")), PlaybackOutcome::Started);
    EXPECT_EQ(play(QStringLiteral("ka6")), PlaybackOutcome::Started);
    EXPECT_EQ(user_.titles, (QStringList{QStringLiteral("正在朗读字音:ka5（录音含非数值的采样，按静音播放）"),
                                         QStringLiteral("正在朗读字音:ka6")}));
}

TEST_P(PlayRecordingTest, FetchRecordingGivesTheBytesOrNothing)
{
    const QByteArray ka5 = clipOf(440);
    addReading(QStringLiteral("ka5"), ka5);
    addReading(QStringLiteral("ka6"), QByteArray(""));
    addReading(QStringLiteral("ka7"), QVariant(QMetaType::fromType<QByteArray>()));
    Database database = dictionary->open();

    EXPECT_TRUE(fetchRecording(database, QStringLiteral("ka5")) == ka5);
    const std::optional<QByteArray> empty = fetchRecording(database, QStringLiteral("ka6"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    // A null recording and an absent reading both give no value, while an empty recording gives an
    // empty array.
    EXPECT_FALSE(fetchRecording(database, QStringLiteral("ka7")).has_value());
    EXPECT_FALSE(fetchRecording(database, QStringLiteral("ka8")).has_value());
}

TEST_P(PlayRecordingTest, DatabaseFailureThrowsBeforeTheTitle)
{
    // With the local file removed and a remote address set there is no working database, so the
    // call must throw before touching the title or the sound.
    QFile::remove(session->folder().localDatabasePath());
    session->setRemoteAddress(QStringLiteral("127.0.0.1,1"));

    EXPECT_THROW(static_cast<void>(play(QStringLiteral("ka5"))), DatabaseError);
    EXPECT_TRUE(user_.titles.isEmpty());
    EXPECT_TRUE(sound_.played.isEmpty());
}

TEST_P(PlayRecordingTest, RecordingsThatAreNotAudioAreKeptAsStoredAndPlaySilently)
{
    // 50 MiB of random bytes from a fixed seed; 50 MiB divides by four, so fillRange covers every
    // byte.
    QByteArray random(50 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator generator(3);
    generator.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
    addReading(QStringLiteral("ka5"), random);
    addReading(QStringLiteral("ka6"), QByteArray(""));
    // A real output with ClipConverter::open as its decoder, in place of the recording sound.
    QtSoundOutput speaker(ClipConverter::open);

    for (const QString& reading : {QStringLiteral("ka5"), QStringLiteral("ka6")}) {
        EXPECT_EQ(playRecording(*session, user_, speaker, reading), PlaybackOutcome::NotAudio);
        // Even when the bytes do not decode, the scratch file holds exactly what was stored: the
        // random bytes, or an empty file.
        EXPECT_TRUE(test::readFile(scratchPath()) == (reading == QStringLiteral("ka5") ? random : QByteArray()));
    }
    speaker.stop();
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, PlayRecordingTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
} // namespace tessaly
