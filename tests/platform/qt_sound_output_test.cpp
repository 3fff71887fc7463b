/*
 * Plays generated WAV tones through QtSoundOutput and, where a PulseAudio null sink can be
 * started, checks what that sink actually recorded. writeClip and toneClip put clips in temporary
 * folders. The playback tests share one NullSinkServer made in SetUpTestSuite, and they skip when
 * it cannot run, or fail when TESSALY_REQUIRE_PG is set. The test without a sound server runs in a
 * death-test child, so its environment changes stay out of the main process, and it passes only if
 * the child exits with code 0. The other tests check that unreadable files never start playing,
 * that a new clip cuts the old one, and that the stream is kept ready for a while between clips
 * and then closed.
 */
#include "audio/ClipConverter.h"
#include "platform/QtSoundOutput.h"

#include "support/NullSinkServer.h"
#include "support/WavFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

// The path is returned even when the file cannot be opened; the clip is then simply missing when
// played.
QString writeClip(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

// makeWav encodes the samples from sineTone in the given libsndfile format, for example
// SF_FORMAT_WAV | SF_FORMAT_PCM_16 at 8000 Hz, mono, for 0.2 s.
QByteArray toneClip(int format, int sampleRate, int channels, double seconds, double hertz)
{
    return test::makeWav(format, sampleRate, channels, test::sineTone(sampleRate, channels, seconds, hertz));
}

// Runs in a child process of its own, where no sound server can be reached
// and Qt Multimedia has not yet looked for devices.
[[noreturn]] void playWithoutSoundServer()
{
    QTemporaryDir dir;
    // XDG_RUNTIME_DIR points at a folder that does not exist and PULSE_SERVER at a socket path
    // nothing listens on, so no PulseAudio server can be reached.
    qputenv("XDG_RUNTIME_DIR", QDir(dir.path()).filePath(QStringLiteral("run")).toLocal8Bit());
    qputenv("PULSE_SERVER", QByteArray("unix:") + QDir(dir.path()).filePath(QStringLiteral("none")).toLocal8Bit());
    QtSoundOutput output(ClipConverter::open);
    const QString path = writeClip(dir, QStringLiteral("ka5.wav"),
                                   toneClip(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.2, 440));
    // Three plays 50 ms apart call playFile repeatedly with no device; the child passes only by
    // reaching exit(0) without crashing.
    for (int click = 0; click < 3; ++click) {
        output.playFile(path);
        QTest::qWait(50);
    }
    output.stop();
    std::exit(0);
}

TEST(QtSoundOutputDeathTest, WithoutASoundDeviceStaysSilent)
{
    // The threadsafe style runs the child by re-executing the test binary, so the child starts
    // without any Qt Multimedia state from the parent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playWithoutSoundServer(), ::testing::ExitedWithCode(0), "");
}

TEST(QtSoundOutput, MissingOrNonAudioFilesPlayNothing)
{
    QTemporaryDir dir;
    QtSoundOutput output(ClipConverter::open);
    const QString files[] = {
        QDir(dir.path()).filePath(QStringLiteral("missing.wav")),
        writeClip(dir, QStringLiteral("empty.wav"), QByteArray()),
        writeClip(dir, QStringLiteral("text.wav"), QByteArrayLiteral("not a recording")),
        QDir(dir.path()).filePath(QString()), // the folder itself
    };
    for (const QString& file : files) {
        output.playFile(file);
        // Nothing to play never reaches the sound device.
        EXPECT_FALSE(output.isPlaying()) << file.toStdString();
    }
    output.stop();
    EXPECT_FALSE(output.isPlaying());
}

// One server for all the cases: Qt Multimedia keeps the connection it made first.
class QtSoundOutputPlayback : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        server = new test::NullSinkServer;
        running = server->start();
    }
    static void TearDownTestSuite()
    {
        delete server;
        server = nullptr;
    }
    void SetUp() override
    {
        // Without a running server every playback test is skipped, unless TESSALY_REQUIRE_PG turns
        // that into a failure.
        if (!running) {
            if (qEnvironmentVariableIsSet("TESSALY_REQUIRE_PG"))
                FAIL() << "could not start a PulseAudio null sink";
            GTEST_SKIP() << "PulseAudio cannot run here";
        }
    }

    static inline test::NullSinkServer* server = nullptr;
    static inline bool running = false;
    // Bound when each test object is built, which is after SetUpTestSuite, so server is already
    // set even if starting it failed.
    test::NullSinkServer& server_ = *server;
    QTemporaryDir dir_;
};

TEST_F(QtSoundOutputPlayback, PlaysEveryEncodingAndANewClipCutsTheOldOne)
{
    struct Clip {
        const char* name;
        int format;
        int sampleRate;
        int channels;
    };
    const std::vector<Clip> clips{
        {"pcm_16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1},
        {"pcm_u8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1},
        {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 48000, 2},
        {"mu_law", SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1},
        {"ima_adpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 44100, 2},
        {"ms_adpcm", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 16000, 1},
        {"gsm610", SF_FORMAT_WAV | SF_FORMAT_GSM610, 8000, 1},
    };
    QtSoundOutput output(ClipConverter::open);
    for (const Clip& c : clips) {
        const QString path = writeClip(dir_, QString::fromLatin1(c.name) + QStringLiteral(".wav"),
                                       toneClip(c.format, c.sampleRate, c.channels, 0.4, 440));
        // Discards what the sink recorded before, so listen hears only this clip.
        server_.takeRecorded();
        output.playFile(path);
        // 900 ms leaves room for the 0.4 s tone to sound in full; the 0.25 to 0.6 s window around
        // 0.4 s allows for timing slack.
        QTest::qWait(900);
        const test::Heard heard = test::listen(server_.takeRecorded());
        EXPECT_GE(heard.audibleSeconds, 0.25) << c.name;
        EXPECT_LE(heard.audibleSeconds, 0.6) << c.name;
    }

    const QString longClip = writeClip(dir_, QStringLiteral("long.wav"),
                                       toneClip(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 3.0, 440));
    const QString shortClip = writeClip(dir_, QStringLiteral("short.wav"),
                                        toneClip(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.3, 880));
    server_.takeRecorded();
    // The 3 s clip sounds for about 0.5 s before the 0.3 s clip replaces it, so about 0.8 s of
    // sound is expected, and nothing is expected after 1.8 s.
    output.playFile(longClip);
    QTest::qWait(500);
    output.playFile(shortClip);
    QTest::qWait(2500);
    const test::Heard heard = test::listen(server_.takeRecorded());
    // Uncut, the long clip would sound for three seconds.
    EXPECT_GE(heard.audibleSeconds, 0.5);
    EXPECT_LE(heard.audibleSeconds, 1.4);
    EXPECT_LT(heard.lastAudibleSecond, 1.8);
    EXPECT_GE(heard.highestCrossings, 70) << "the second clip (880 Hz) was heard";
}

// The stream is opened once and kept ready between clips, so a click goes
// straight to the device; after a quiet while it is closed, so the server may
// let the device sleep. Neither keeping nor closing cuts a clip's last samples.
TEST_F(QtSoundOutputPlayback, KeepsTheStreamReadyBetweenClipsThenClosesIt)
{
    const QString clip = writeClip(dir_, QStringLiteral("tone.wav"),
                                   toneClip(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.6, 440));
    // pactl's short list of sink inputs has one line per open playback stream and is empty when
    // QtSoundOutput holds none.
    const auto streams = [this] { return server_.run(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")}).trimmed(); };
    const int keepReadyMs = 1500;
    // A keep-ready time of 1500 ms lets the test wait out the idle close after its two plays.
    QtSoundOutput output(ClipConverter::open, nullptr, keepReadyMs);
    int finished = 0;
    QObject::connect(&output, &QtSoundOutput::finished, [&finished] { ++finished; });
    QString firstStream;
    for (int click = 0; click < 2; ++click) {
        SCOPED_TRACE(click);
        server_.takeRecorded();
        output.playFile(clip);
        ASSERT_TRUE(output.isPlaying());
        // Sound must reach the sink within 300 ms of playFile, because the stream is already open
        // or opens at once.
        ASSERT_TRUE(server_.waitForSound(300)) << "the clip sounds at once";
        // Polls in 20 ms steps, for up to 3 s, until the 0.6 s clip ends.
        for (int waited = 0; waited < 3000 && output.isPlaying(); waited += 20)
            QTest::qWait(20);
        EXPECT_FALSE(output.isPlaying());
        // finished fires once for each clip that plays to its end, so it reads 1 after the first
        // play and 2 after the second.
        EXPECT_EQ(finished, click + 1);
        EXPECT_TRUE(output.isReady());
        if (click == 0)
            firstStream = streams();
        EXPECT_FALSE(firstStream.isEmpty());
        // An identical sink-input line means the second clip reused the first clip's stream.
        EXPECT_EQ(streams(), firstStream) << "the same stream plays the next clip";
        QTest::qWait(200);
        const test::Heard heard = test::listen(server_.takeRecorded());
        EXPECT_GE(heard.audibleSeconds, 0.45) << "heard to its end";
        EXPECT_LE(heard.audibleSeconds, 0.7);
    }
    // Waiting keepReadyMs plus 300 ms gives the idle timer time to close the stream.
    QTest::qWait(keepReadyMs + 300);
    EXPECT_FALSE(output.isReady());
    EXPECT_TRUE(streams().isEmpty()) << streams().toStdString();

    // A clip cut by a new one, or stopped, does not count as finished; stopping closes the stream at once.
    output.playFile(clip);
    // The first clip is cut by the second and the second by stop, so neither raises finished, and
    // the count stays at 2.
    output.playFile(clip);
    output.stop();
    EXPECT_FALSE(output.isReady());
    QTest::qWait(1000);
    EXPECT_EQ(finished, 2);
    EXPECT_TRUE(streams().isEmpty());
}

} // namespace
} // namespace tessaly
