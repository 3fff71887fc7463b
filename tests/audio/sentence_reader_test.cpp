/*
 * Tests SentenceReader, which reads the selection of a fake main window aloud. It looks up each
 * character's reading and writes each recording found to a numbered file under sentence/ in the
 * dictionary folder. It then plays those files through a RecordingSound double, each starting a
 * gap after the one before. ScriptedUser records progress titles, questions and messages, and
 * FakeMainWindow records the reader button's caption and enabled state and the syllable button's
 * state. The cases cover starting and stopping clicks, readings without recordings, dropped
 * tables, long selections, synthetic voices and a missing sound device, most on both database
 * kinds.
 */
#include "audio/SentenceReader.h"
#include "audio/PlayRecording.h"
#include "audio/RecordingImport.h"
#include "audio/WavStream.h"
#include "support/SyntheticVoiceRequired.h"
#include "support/ScriptedUser.h"
#include "support/RecordingSound.h"
#include "support/DictionaryTest.h"
#include "support/FakeMainWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

using test::FakeMainWindow;

// A dictionary where 好 and 人 have recordings, 中 has a reading whose
// recording is NULL, and a reader over it with a recording sound double.
class SentenceReaderTest : public test::DictionaryTest {
protected:
    void prepare() override
    {
        {
            // The Database handle lives only inside this block, before the session is set up and
            // the reader is built.
            Database database = dictionary->open();
            for (const auto& [character, reading] : {std::pair{"好", "hou2"}, {"人", "jan4"}, {"中", "zung1"}})
                test::addEntry(database, QString::fromUtf8(character), QString::fromUtf8(reading), 1);
            test::addRecording(database, QStringLiteral("hou2"), QByteArray("clip of hou2"));
            test::addRecording(database, QStringLiteral("jan4"), QByteArray("clip of jan4"));
            // 中's recording is a NULL QByteArray value, unlike 无, which has no entry or recording
            // at all.
            test::addRecording(database, QStringLiteral("zung1"), QVariant(QMetaType::fromType<QByteArray>()));
        }
        session->setRemoteAddress(dictionary->settings().remote.defaultAddress());
        // A 30 ms gap keeps the timed tests short; ClipsStartInOrderAtLeastTheGapApart uses it as
        // its lower bound.
        session->setReadingGap(30);
        reader = std::make_unique<SentenceReader>(window, dialogs, sound, *session);
    }

    // Clip n is sentence/n.wav, numbered from 1 in reading order.
    QString clipPath(int number) const
    {
        return QDir(dictionary->folder()).filePath(QStringLiteral("sentence/%1.wav").arg(number));
    }

    // Reads `selection` and waits until the reader is idle again.
    void readAloud(const QString& selection)
    {
        window.selection = selection;
        QSignalSpy finished(reader.get(), &SentenceReader::finished);
        reader->click();
        // A click can end before returning (nothing to read, a declined question, no device), so
        // finished is awaited only while reading, for at most 5 s.
        if (reader->isReading()) {
            ASSERT_TRUE(finished.wait(5000));
        }
        expectIdle();
    }

    void expectIdle()
    {
        EXPECT_FALSE(reader->isReading());
        EXPECT_EQ(window.readerCaption, QStringLiteral("选中的整句朗读"));
        EXPECT_TRUE(window.readerEnabled);
        EXPECT_TRUE(window.syllableButtonEnabled);
    }

    QStringList playedFiles() const
    {
        // Each entry reads "path relative to the dictionary folder=bytes", e.g.
        // "sentence/1.wav=clip of hou2", so order and content are checked together.
        QStringList files;
        for (const RecordingSound::Played& played : sound.played)
            files << QDir(dictionary->folder()).relativeFilePath(played.path) + QLatin1Char('=') + played.bytes;
        return files;
    }

    FakeMainWindow window;
    ScriptedUser dialogs;
    RecordingSound sound;
    std::unique_ptr<SentenceReader> reader;
};

TEST_P(SentenceReaderTest, WritesNumberedClipsAndPlaysThemAGapApart)
{
    window.selection = QStringLiteral("好人");
    QSignalSpy finished(reader.get(), &SentenceReader::finished);
    // When the click returns, every clip has been loaded and written but only the first has
    // started; the titles show each character, then its reading.
    reader->click();

    // Loaded: the first clip starts at once, the next waits for the gap.
    EXPECT_EQ(dialogs.titles, QStringList({"正在载入字音:好", "正在载入字音:好 hou2", "正在载入字音:人",
                                          "正在载入字音:人 jan4", "载入完成 正在朗读..."}));
    EXPECT_EQ(test::readFile(clipPath(1)), QByteArray("clip of hou2"));
    EXPECT_EQ(test::readFile(clipPath(2)), QByteArray("clip of jan4"));
    EXPECT_EQ(reader->loadedClips(), 2);
    EXPECT_EQ(reader->clipGap(), 30);
    EXPECT_EQ(playedFiles(), QStringList({"sentence/1.wav=clip of hou2"}));
    EXPECT_TRUE(reader->isReading());
    EXPECT_EQ(window.readerCaption, QStringLiteral("停止"));
    EXPECT_TRUE(window.readerEnabled);
    // While reading, the reader button turns into a stop button and the syllable button is
    // disabled.
    EXPECT_FALSE(window.syllableButtonEnabled);

    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(playedFiles(), QStringList({"sentence/1.wav=clip of hou2", "sentence/2.wav=clip of jan4"}));
    expectIdle();
    EXPECT_EQ(dialogs.title, QStringLiteral("载入完成 正在朗读..."));
}

TEST_P(SentenceReaderTest, ClipsStartInOrderAtLeastTheGapApart)
{
    window.selection = QStringLiteral("好人好");
    QElapsedTimer clock;
    QList<int> numbers;
    QList<qint64> startedAt; // nanoseconds
    // clipStarted carries the 1-based clip number; start times are taken in nanoseconds.
    QObject::connect(reader.get(), &SentenceReader::clipStarted, [&](int number) {
        numbers << number;
        startedAt << clock.nsecsElapsed();
    });
    QSignalSpy finished(reader.get(), &SentenceReader::finished);
    clock.start();
    reader->click();
    ASSERT_TRUE(finished.wait(5000));

    EXPECT_EQ(numbers, QList<int>({1, 2, 3}));
    ASSERT_EQ(startedAt.size(), 3);
    // Only a lower bound: a busy machine may start a clip late, never early.
    const qint64 gap = qint64(reader->clipGap()) * 1000 * 1000;
    for (qsizetype i = 1; i < startedAt.size(); ++i)
        EXPECT_GE(startedAt[i] - startedAt[i - 1], gap) << "clip " << numbers[i];
}

TEST_P(SentenceReaderTest, ReadingWithoutRecordingGetsNoClipAndNoStaleFileIsPlayed)
{
    // Files left from an earlier sentence: 1 and 2 are overwritten, and 3 is neither deleted nor
    // played because only two clips load.
    test::writeFile(clipPath(1), "stale 1");
    test::writeFile(clipPath(2), "stale 2");
    test::writeFile(clipPath(3), "stale 3");

    // 中 has a NULL recording, the pause mark and 无 have none at all.
    readAloud(QStringLiteral("中好，无人"));
    EXPECT_EQ(reader->loadedClips(), 2);
    EXPECT_EQ(playedFiles(), QStringList({"sentence/1.wav=clip of hou2", "sentence/2.wav=clip of jan4"}));
    EXPECT_EQ(test::readFile(clipPath(3)), QByteArray("stale 3")) << "files of earlier sentences stay";
    // The pause mark is still looked up under the ccc1 placeholder, which has no recording in this
    // fixture.
    EXPECT_TRUE(dialogs.titles.contains(QStringLiteral("正在载入字音:| ccc1")));
}

TEST_P(SentenceReaderTest, PauseMarkReadWithThePlaceholderRecording)
{
    {
        Database database = dictionary->open();
        // Once ccc1 has a recording, the comma becomes a clip of its own between the two
        // characters.
        test::addRecording(database, QStringLiteral("ccc1"), QByteArray("pause"));
    }
    readAloud(QStringLiteral("好,人"));
    EXPECT_EQ(playedFiles(), QStringList({"sentence/1.wav=clip of hou2", "sentence/2.wav=pause", "sentence/3.wav=clip of jan4"}));
}

TEST_P(SentenceReaderTest, StopAfterTheSecondClipPlaysNoThird)
{
    window.selection = QStringLiteral("好人好人");
    QList<bool> buttonWhileStopping;
    QObject::connect(reader.get(), &SentenceReader::clipStarted, [&](int number) {
        if (number == 2) {
            // A second click during clip 2 asks for a stop. The button stays captioned 停止 but is
            // disabled until the reader finishes.
            reader->click();
            buttonWhileStopping << window.readerEnabled;
            EXPECT_EQ(window.readerCaption, QStringLiteral("停止"));
        }
    });
    QSignalSpy finished(reader.get(), &SentenceReader::finished);
    reader->click();
    ASSERT_TRUE(finished.wait(5000));

    // All four clips were already loaded; the stop only keeps the third and fourth from playing.
    EXPECT_EQ(reader->loadedClips(), 4);
    EXPECT_EQ(sound.played.size(), 2);
    EXPECT_TRUE(reader->stopRequested());
    EXPECT_EQ(buttonWhileStopping, QList<bool>{false}) << "a stop click disables the button";
    expectIdle();

    // The next click starts afresh.
    readAloud(QStringLiteral("人"));
    // stopRequested is cleared by the next start, so one stop does not cut later sentences.
    EXPECT_FALSE(reader->stopRequested());
    EXPECT_EQ(sound.played.size(), 3);
}

TEST_P(SentenceReaderTest, AFailingLoadingStepIsSkippedWithoutAMessage)
{
    // Opens its own handle and drops one table, making the matching loading step fail from then
    // on.
    const auto breakTable = [&](const char* table) {
        Database database = dictionary->open();
        database.execute(QStringLiteral("drop table %1").arg(QLatin1String(table)));
    };
    // Clears what was recorded before, so each stage checks only its own reading.
    const auto readAgain = [&] {
        sound.played.clear();
        dialogs.titles.clear();
        readAloud(QStringLiteral("好人"));
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();
        EXPECT_EQ(dialogs.title, QStringLiteral("载入完成 正在朗读..."));
    };
    {
        Database database = dictionary->open();
        // The phrase rule makes 好 read hou3 inside 好人, so the first run shows phrase rules at work
        // before any table is dropped.
        test::addPhraseRule(database, QStringLiteral("好"), QStringLiteral("好人"), QStringLiteral("hou3"));
        test::addRecording(database, QStringLiteral("hou3"), QByteArray("clip of hou3"));
        test::addRecording(database, QStringLiteral("ccc1"), QByteArray("pause"));
    }
    readAloud(QStringLiteral("好人"));
    ASSERT_EQ(playedFiles(), QStringList({"sentence/1.wav=clip of hou3", "sentence/2.wav=clip of jan4"}));

    // No phrase rules: the preferred readings.
    breakTable("zidian3");
    readAgain();
    EXPECT_EQ(playedFiles(), QStringList({"sentence/1.wav=clip of hou2", "sentence/2.wav=clip of jan4"}));

    // No readings either: every character keeps the placeholder.
    breakTable("zidian1");
    readAgain();
    EXPECT_EQ(playedFiles(), QStringList({"sentence/1.wav=pause", "sentence/2.wav=pause"}));
    EXPECT_TRUE(dialogs.titles.contains(QStringLiteral("正在载入字音:好 ccc1")));

    // No recordings: nothing to play.
    breakTable("zidian2");
    readAgain();
    EXPECT_TRUE(sound.played.isEmpty());
    EXPECT_EQ(reader->loadedClips(), 0);
}

TEST_P(SentenceReaderTest, ClipThatCannotBeWrittenIsLeftOut)
{
    // A folder in the place of 2.wav: the first clip is written, the others cannot be.
    ASSERT_TRUE(QDir(dictionary->folder()).mkpath(QStringLiteral("sentence/2.wav")));
    readAloud(QStringLiteral("好人好"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(reader->loadedClips(), 1);
    EXPECT_EQ(playedFiles(), QStringList({"sentence/1.wav=clip of hou2"}));
}

TEST_P(SentenceReaderTest, LongSelectionAsksFirst)
{
    // 20 characters (outside the BMP: 40 UTF-16 units) are read without asking.
    readAloud(QString(20, QChar(u'无')));
    readAloud(QString::fromUtf16(u"𠀀").repeated(20));
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(dialogs.titles.last(), QStringLiteral("载入完成 正在朗读..."));

    // 21 ask; No leaves everything as it was.
    dialogs.titles.clear();
    // Sets the scripted answer given to the next yes/no question.
    dialogs.answerYesNo(false);
    readAloud(QString(21, QChar(u'好')));
    ASSERT_EQ(dialogs.questions.size(), 1);
    EXPECT_EQ(dialogs.questionTitles.first(), QStringLiteral("是否开始.."));
    EXPECT_EQ(dialogs.questionDefaults.first(), DefaultAnswer::Yes) << "the user asked for the reading";
    EXPECT_TRUE(dialogs.questions.first().startsWith(QStringLiteral("【注意】您选中的字数较多")));
    // Declined, the reader loads nothing: no titles and nothing played.
    EXPECT_TRUE(dialogs.titles.isEmpty());
    EXPECT_TRUE(sound.played.isEmpty());

    // Yes reads them.
    dialogs.answerYesNo(true);
    readAloud(QString(21, QChar(u'好')));
    EXPECT_EQ(dialogs.questions.size(), 2);
    EXPECT_EQ(sound.played.size(), 21);
}

TEST_P(SentenceReaderTest, NothingToReadChangesNothingButTheClipFolder)
{
    // Neither an empty selection nor "[]" gives anything to read, yet the click still creates the
    // sentence folder.
    for (const QString& selection : {QString(), QStringLiteral("[]")}) {
        readAloud(selection);
        EXPECT_TRUE(dialogs.titles.isEmpty());
        EXPECT_TRUE(sound.played.isEmpty());
    }
    EXPECT_TRUE(QDir(dictionary->folder()).exists(QStringLiteral("sentence")));
}

TEST_P(SentenceReaderTest, AnImportAfterAReadingStoresNoNumberedClip)
{
    // A real WAV, so the import below accepts it.
    const QByteArray hou2 = test::toneWav();
    {
        Database database = dictionary->open();
        storeRecording(database, QStringLiteral("hou2"), hou2);
        storeRecording(database, QStringLiteral("jan4"), hou2);
    }
    readAloud(QStringLiteral("好人"));
    ASSERT_EQ(reader->loadedClips(), 2);

    const QString soundFolder = QDir(dictionary->folder()).filePath(QStringLiteral("sound"));
    // Clips go to sentence/, so the import that scans sound/ lists only ka5 and stores nothing
    // under the readings "1" or "2".
    EXPECT_TRUE(QDir(soundFolder).entryList(QDir::Files).isEmpty()) << "the clips stay out of the import's folder";
    test::writeFile(QDir(soundFolder).filePath(QStringLiteral("ka5.wav")), hou2);
    Database database = dictionary->open();
    const RecordingImportReport report = importRecordings(database, soundFolder);
    EXPECT_EQ(report.listed, 1);
    EXPECT_EQ(report.imported, 1);
    for (const QString& reading : {QStringLiteral("1"), QStringLiteral("2")})
        EXPECT_FALSE(fetchRecording(database, reading)) << reading.toStdString();
    EXPECT_EQ(fetchRecording(database, QStringLiteral("ka5")), hou2);
}

TEST_P(SentenceReaderTest, NegativeGapCountsAsZero)
{
    // The gap is clamped to 0 and both clips still play.
    session->setReadingGap(-100);
    readAloud(QStringLiteral("好人"));
    EXPECT_EQ(reader->clipGap(), 0);
    EXPECT_EQ(sound.played.size(), 2);
}

TEST_P(SentenceReaderTest, SpeaksOnlyTheReadingsWithoutARecordingThatDecodesAndNamesThem)
{
    // Skips the case where no synthetic voice is available.
    TESSALY_REQUIRE_SYNTHETIC_VOICE();
    const QByteArray hou2 = test::toneWav();
    {
        Database database = dictionary->open();
        storeRecording(database, QStringLiteral("hou2"), hou2);
    }
    session->setSynthesis(true);
    readAloud(QStringLiteral("好中人，好"));

    // 中's recording is NULL and 人's does not decode; the pause is never spoken.
    EXPECT_EQ(reader->loadedClips(), 4);
    EXPECT_EQ(reader->syntheticReadings(), QStringList({"zung1", "jan4"}));
    EXPECT_EQ(test::readFile(clipPath(1)), hou2);
    EXPECT_EQ(test::readFile(clipPath(4)), hou2);
    for (int clip : {2, 3})
        EXPECT_TRUE(isReadableAudio(test::readFile(clipPath(clip)))) << clip;
    EXPECT_TRUE(dialogs.titles.contains(QStringLiteral("正在载入字音:好 hou2")));
    EXPECT_TRUE(dialogs.titles.contains(QStringLiteral("正在载入字音:中 zung1（合成）")));
    EXPECT_TRUE(dialogs.titles.contains(QStringLiteral("正在载入字音:人 jan4（合成）")));
    EXPECT_TRUE(dialogs.titles.contains(QStringLiteral("载入完成 正在朗读...（合成：zung1、jan4）")));
    EXPECT_EQ(sound.played.size(), 4);

    // Off again: the next sentence is read as without the voice.
    session->setSynthesis(false);
    // With synthesis off, only 好 has a recording, so one clip loads and the title carries no
    // synthesized list.
    readAloud(QStringLiteral("好中"));
    EXPECT_EQ(reader->loadedClips(), 1);
    EXPECT_TRUE(reader->syntheticReadings().isEmpty());
    EXPECT_EQ(dialogs.titles.last(), QStringLiteral("载入完成 正在朗读..."));
}

TEST_P(SentenceReaderTest, WithoutASoundDeviceTheTitleSaysSoAndTheReaderIsIdleAtOnce)
{
    sound.noDevice = true;
    QSignalSpy started(reader.get(), &SentenceReader::clipStarted);
    QSignalSpy finished(reader.get(), &SentenceReader::finished);
    window.selection = QStringLiteral("好人");
    // With no device the click ends at once: finished is emitted before returning, no clip starts,
    // and the title names the selection.
    reader->click();

    EXPECT_EQ(finished.count(), 1) << "no wait for clips nobody hears";
    EXPECT_EQ(started.count(), 0);
    expectIdle();
    EXPECT_EQ(dialogs.title, QStringLiteral("没有声音设备，无法朗读:好人"));
    EXPECT_TRUE(dialogs.messages.isEmpty());

    sound.noDevice = false;
    // Once the device is back, clip numbering starts at 1 again.
    readAloud(QStringLiteral("人"));
    EXPECT_EQ(playedFiles(), QStringList({"sentence/1.wav=clip of jan4"}));
    EXPECT_EQ(dialogs.title, QStringLiteral("载入完成 正在朗读..."));
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, SentenceReaderTest, TESSALY_BOTH_DATABASES, test::kindName);

TEST(SentenceReaderErrors, DatabaseErrorIsShownAndTheButtonsReturnToIdle)
{
    QTemporaryDir folder; // holds no zidian.mdb
    // A session over an empty folder, so opening the Local database fails.
    Session session(DataFolder(folder.path()), Settings{});
    session.setCurrent(DatabaseKind::Local);
    FakeMainWindow window;
    ScriptedUser dialogs;
    RecordingSound sound;
    SentenceReader reader(window, dialogs, sound, session);

    window.selection = QStringLiteral("好");
    reader.click();
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The one message names the missing database file, and the buttons return to their idle state.
    EXPECT_TRUE(dialogs.messages.first().contains(QStringLiteral("zidian.mdb"))) << dialogs.messages.first().toStdString();
    EXPECT_FALSE(reader.isReading());
    EXPECT_EQ(window.readerCaption, QStringLiteral("选中的整句朗读"));
    EXPECT_TRUE(window.readerEnabled);
    EXPECT_TRUE(window.syllableButtonEnabled);
    EXPECT_TRUE(sound.played.isEmpty());
}

} // namespace
} // namespace tessaly
