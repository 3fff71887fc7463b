/*
 * Drives the main window's sound commands by clicking its real buttons and menu items over a local
 * dictionary that holds one character with two readings, each with its own clip. A RecordingSound
 * stands in for the device: it records what is played and can report that no device exists. The
 * tests check which clip plays, the window title during and after playback, and how the sentence
 * reader changes the buttons while it runs. They also check the import gate. Finally they check
 * that sound-menu choices are saved, reshape the next clip and the reader's gap, and are restored
 * by a new window.
 */
#include "audio/Loudness.h"
#include "audio/ShapedClip.h"
#include "lookup/ui/AudioWiring.h"
#include "lookup/ui/MainWindow.h"
#include "widgets/ReadingSlots.h"
#include "support/FixedClipboard.h"
#include "support/ScriptedUser.h"
#include "support/RecordingSound.h"
#include "session/Session.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"
#include "support/WavFixture.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextCursor>

using namespace tessaly;
using namespace tessaly::test;

namespace {

// The main window's sound commands, reached through its own controls, on a local dictionary.
class AudioWiringTest : public ::testing::Test {
protected:
    // 许 gets two readings: heoi2 with flag 1 and hoi2 with 0. Each reading has its own clip, so a
    // played clip's bytes show which reading was chosen.
    void SetUp() override
    {
        Database database = dictionary.open();
        addEntry(database, QStringLiteral("许"), QStringLiteral("heoi2"), 1, QStringLiteral("义"));
        addEntry(database, QStringLiteral("许"), QStringLiteral("hoi2"), 0, QStringLiteral("义"));
        addReading(database, QStringLiteral("heoi2"), clipOfHeoi, QStringLiteral("许"));
        addReading(database, QStringLiteral("hoi2"), clipOfHoi, QStringLiteral("许"));
        session.setCurrent(DatabaseKind::Local);
        // A 10 ms gap between sentence clips keeps the reader's runs short enough for the waits
        // below.
        session.setReadingGap(10);
        // The command object is built over the window's own controls and user, so clicks on those
        // controls reach it.
        commands = new AudioWiring(window, window.controls(), session, window.user(), sound, &window);
        pane = window.findChild<QPlainTextEdit*>(QStringLiteral("Text2"));
    }

    // Selects the whole pane, so the commands see the text as the current selection.
    void selectInPane(const QString& text)
    {
        pane->setPlainText(text);
        QTextCursor cursor = pane->textCursor();
        cursor.select(QTextCursor::Document);
        pane->setTextCursor(cursor);
    }

    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }

    // The two clips differ only in sample rate, which is enough to make their bytes differ.
    const QByteArray clipOfHeoi = toneWav(8000, 0.05);
    const QByteArray clipOfHoi = toneWav(16000, 0.05);
    // Members are built in declaration order, and that order is needed here. The session needs the
    // dictionary's folder and settings, and the window needs the session, dialogs and clipboard.
    // They are destroyed in reverse, so the window goes before the session.
    TestDictionary dictionary{DatabaseKind::Local};
    Session session{DataFolder(dictionary.folder()), dictionary.settings()};
    ScriptedUser dialogs;
    FixedClipboard clipboard;
    RecordingSound sound;
    MainWindow window{session, dialogs, clipboard, QString()};
    // Stays null until SetUp runs.
    AudioWiring* commands = nullptr;
    QPlainTextEdit* pane = nullptr;
};

TEST_F(AudioWiringTest, SlotButtonsPlayTheirOwnReading)
{
    // Looking up 许 fills the reading slots. Slot 1 is the reading stored with flag 0, hoi2, so its
    // play button must play clipOfHoi.
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("许"));
    button("Command7")->click();
    window.readingSlots().playButton(1)->click();
    ASSERT_EQ(sound.played.size(), 1);
    EXPECT_EQ(sound.played[0].bytes, clipOfHoi);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("正在朗读字音:hoi2"));
    // Heard to its end, the clip's title gives way to the window's own.
    commands->soundEnded();
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Tessaly v"))) << window.windowTitle().toStdString();
}

TEST_F(AudioWiringTest, SyllableButtonPlaysTheSelectedReading)
{
    // The bracketed form names a reading followed by its character, so the syllable command plays
    // heoi2's clip.
    selectInPane(QStringLiteral("[heoi2（许）]"));
    button("Command1")->click();
    ASSERT_EQ(sound.played.size(), 1);
    EXPECT_EQ(sound.played[0].bytes, clipOfHeoi);
}

TEST_F(AudioWiringTest, ReaderButtonReadsTheSelectionAndReturnsToIdle)
{
    selectInPane(QStringLiteral("许许"));
    // The spy is attached before the click, so a finish that comes quickly is still caught.
    QSignalSpy finished(&commands->reader(), &SentenceReader::finished);
    button("Command5")->click();
    // While the reader runs, its button becomes the stop button and the syllable button is
    // disabled.
    EXPECT_EQ(button("Command5")->text(), QStringLiteral("停止"));
    EXPECT_FALSE(button("Command1")->isEnabled());
    // A clip ending between the sentence's clips leaves the reader's title standing.
    const QString readingTitle = window.windowTitle();
    EXPECT_TRUE(readingTitle.startsWith(QStringLiteral("载入完成 正在朗读..."))) << readingTitle.toStdString();
    commands->soundEnded();
    EXPECT_EQ(window.windowTitle(), readingTitle);
    // Waits in the event loop for up to 5 seconds. Two characters give two clips.
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(sound.played.size(), 2);
    EXPECT_EQ(button("Command5")->text(), QStringLiteral("选中的整句朗读"));
    EXPECT_TRUE(button("Command1")->isEnabled());
    // The reading has ended: the window's own title is back.
    EXPECT_TRUE(window.windowTitle().startsWith(QStringLiteral("Tessaly v"))) << window.windowTitle().toStdString();
}

TEST_F(AudioWiringTest, ReaderMenuItemStartsAndThenStopsTheReading)
{
    selectInPane(QStringLiteral("许许许"));
    // The menu item uikrthrhrh is the reader's second entry point and toggles it.
    QAction* menuItem = window.findChild<QAction*>(QStringLiteral("uikrthrhrh"));
    ASSERT_NE(menuItem, nullptr);
    QSignalSpy finished(&commands->reader(), &SentenceReader::finished);

    menuItem->trigger();
    EXPECT_EQ(button("Command5")->text(), QStringLiteral("停止"));
    EXPECT_TRUE(button("Command5")->isEnabled());
    EXPECT_FALSE(button("Command1")->isEnabled());
    EXPECT_EQ(sound.played.size(), 1);

    // While reading, the same item asks to stop: the clips after the first are not played.
    menuItem->trigger();
    EXPECT_EQ(button("Command5")->text(), QStringLiteral("停止"));
    EXPECT_FALSE(button("Command5")->isEnabled());
    ASSERT_TRUE(finished.wait(5000));
    EXPECT_EQ(sound.played.size(), 1);
    // All three clips were loaded, yet only the first one was played.
    EXPECT_EQ(commands->reader().loadedClips(), 3);
    EXPECT_EQ(button("Command5")->text(), QStringLiteral("选中的整句朗读"));
    EXPECT_TRUE(button("Command5")->isEnabled());
    EXPECT_TRUE(button("Command1")->isEnabled());
}

// Without a sound device, each way of playing says so in the title and
// leaves the window idle, with no message box.
TEST_F(AudioWiringTest, WithoutASoundDeviceTheTitleSaysSo)
{
    // Each of the three commands below must fail on the missing device alone, with no message box
    // and nothing played.
    sound.noDevice = true;
    window.findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("许"));
    button("Command7")->click();
    window.readingSlots().playButton(1)->click();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("没有声音设备，无法朗读:hoi2"));

    selectInPane(QStringLiteral("[heoi2（许）]"));
    button("Command1")->click();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("没有声音设备，无法朗读:heoi2"));

    selectInPane(QStringLiteral("许许"));
    button("Command5")->click();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("没有声音设备，无法朗读:许许"));
    EXPECT_EQ(button("Command5")->text(), QStringLiteral("选中的整句朗读"));
    EXPECT_TRUE(button("Command5")->isEnabled());
    EXPECT_TRUE(button("Command1")->isEnabled());
    EXPECT_FALSE(commands->reader().isReading());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(sound.played.isEmpty());
}

TEST_F(AudioWiringTest, ImportMenuItemPassesTheGateAndReports)
{
    // One wav file under sound/ gives the import something to find and count.
    writeFile(QDir(dictionary.folder()).filePath(QStringLiteral("sound/ka5.wav")), toneWav());
    // The scripted answer is what the gate's input prompt receives. A wrong answer yields only the
    // error message.
    dialogs.answerInput(QStringLiteral("wrong"));
    window.findChild<QAction*>(QStringLiteral("hgukfsefsef"))->trigger();
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("密码错误！")});

    dialogs.messages.clear();
    dialogs.answerInput(QStringLiteral("5169470"));
    window.findChild<QAction*>(QStringLiteral("hgukfsefsef"))->trigger();
    const QString report = QStringLiteral("共搜索文件1个，成功处理wav格式录音1个");
    // With the right answer, the import reports one file found and one wav processed, both in a
    // message and in the title.
    EXPECT_EQ(dialogs.messages, QStringList{report});
    EXPECT_EQ(window.windowTitle(), report);
}

// What the sound menu chooses is kept in the learner's file, shown again after
// a restart, and followed by the next clip opened for the sound device and by
// the reader's gap.
TEST_F(AudioWiringTest, SoundMenuChoicesShapeTheNextClipAndSurviveARestart)
{
    auto* level = window.findChild<QAction*>(QStringLiteral("levelLoudness"));
    // Levelling is on unless the learner has turned it off.
    ASSERT_TRUE(level->isChecked()) << "levelled unless turned off";
    const QByteArray loud =
        encodeWav(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 16000, 1, sineTone(16000, 1, 1.0, 440, 0.9));
    // What the device would get of `loud` as the saved choices say now.
    const ClipOpener open = learnerClipOpener(session);
    // Decodes `loud` as the device would receive it, as 16 kHz mono float. It returns the sample
    // count and the measured integrated loudness.
    const auto heard = [&] {
        QAudioFormat format;
        format.setSampleRate(16000);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Float);
        std::unique_ptr<ClipSource> clip = open(loud);
        clip->setOutputFormat(format);
        std::vector<float> samples;
        float piece[512];
        // Reads until read returns 0 or less. The byte count divided by sizeof(float) gives the
        // number of samples.
        for (qint64 read; (read = clip->read(reinterpret_cast<char*>(piece), sizeof piece)) > 0;)
            samples.insert(samples.end(), piece, piece + read / qint64(sizeof(float)));
        LoudnessMeter meter(1, 16000);
        meter.add(samples.data(), qint64(samples.size()));
        return std::pair{samples.size(), meter.result().integratedLufs};
    };
    const auto [levelledLength, levelledLoudness] = heard();
    // Levelling keeps one second at 16 kHz as 16000 samples and brings the loudness within 1 LU of
    // the target.
    EXPECT_EQ(levelledLength, 16000u);
    EXPECT_NEAR(levelledLoudness, kLoudnessTarget, 1.0);

    // With levelling off and tempo50 chosen, the clip comes out about twice as long (32000 ± 64
    // samples) and stays more than 10 LU above the target.
    level->trigger();
    window.findChild<QAction*>(QStringLiteral("tempo50"))->trigger();
    const auto [slowLength, asRecorded] = heard();
    EXPECT_NEAR(double(slowLength), 32000.0, 64.0);
    EXPECT_GT(asRecorded, kLoudnessTarget + 10) << "as loud as recorded";

    struct Gap {
        const char* step;
        int gapMs;
    };
    // Starting from a 300 ms gap, the slower steps stretch it (600 ms at 50, 400 ms at 75), while
    // 100 and faster keep 300 ms.
    session.setReadingGap(300);
    for (const Gap& g : {Gap{"tempo50", 600}, Gap{"tempo75", 400}, Gap{"tempo100", 300}, Gap{"tempo125", 300},
                         Gap{"tempo150", 300}}) {
        SCOPED_TRACE(g.step);
        window.findChild<QAction*>(QLatin1String(g.step))->trigger();
        selectInPane(QStringLiteral("许"));
        // A new spy each round, so an earlier round's finish is not counted again.
        QSignalSpy finished(&commands->reader(), &SentenceReader::finished);
        button("Command5")->click();
        EXPECT_EQ(commands->reader().clipGap(), g.gapMs);
        ASSERT_TRUE(finished.wait(5000));
    }

    // tempo75 is the last choice before the restart, so it alone must come back ticked, with
    // levelling still off.
    window.findChild<QAction*>(QStringLiteral("tempo75"))->trigger();
    MainWindow restarted{session, dialogs, clipboard, QString()};
    EXPECT_FALSE(restarted.findChild<QAction*>(QStringLiteral("levelLoudness"))->isChecked());
    for (const char* step : {"tempo50", "tempo75", "tempo100", "tempo125", "tempo150"})
        EXPECT_EQ(restarted.findChild<QAction*>(QLatin1String(step))->isChecked(), QLatin1String(step) == "tempo75")
            << step;
}

} // namespace
