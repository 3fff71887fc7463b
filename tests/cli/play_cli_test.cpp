/*
 * Tests the play command, which fetches the recording stored for a reading and plays it. Where a
 * PulseAudio null sink can be started, playAloud runs the tool beside it and collects what the
 * sink records while the clip plays, so the length of sound actually heard and the time the
 * command took can both be checked. Elsewhere withoutSound points PulseAudio at a socket that does
 * not exist, so a command that gets as far as playing fails with exit code 1; this separates
 * refusals made before playing (exit code 2, or a recording error) from that case. Each test runs
 * once per database kind.
 */
#include "support/CliRunner.h"
#include "support/DictionaryTest.h"
#include "support/NullSinkServer.h"
#include "support/WavFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace tessaly;

namespace {

class PlayCliTest : public test::DictionaryTest {
protected:
    test::CliResult play(const QString& reading, const QProcessEnvironment& environment, const QStringList& extra = {})
    {
        return test::runCli(test::dictionaryOptions(*dictionary) << QStringLiteral("play") << reading << extra, {},
                            environment);
    }

    struct PlayedAloud {
        // Starts at -1 so a run cut off by the time limit is not mistaken for a success.
        int exitCode = -1;
        QString err;
        std::vector<qint16> recorded;
        qint64 tookMs = 0;
    };
    // Runs `play ARGUMENTS` on the server's sink alongside, so that what is
    // heard is read while the clip plays.
    PlayedAloud playAloud(test::NullSinkServer& server, const QStringList& arguments)
    {
        QProcess cli;
        cli.setProcessEnvironment(server.environment());
        QElapsedTimer timer;
        timer.start();
        cli.start(QStringLiteral(TESSALY_CLI_PATH), test::dictionaryOptions(*dictionary) << QStringLiteral("play")
                                                                                        << arguments);
        PlayedAloud played;
        // Each pass waits at most 10 ms for the tool and then takes what the sink recorded; the
        // loop ends when the tool ends or after 30 seconds.
        while (cli.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
            QCoreApplication::processEvents();
            cli.waitForFinished(10);
            const std::vector<qint16> more = server.takeRecorded();
            played.recorded.insert(played.recorded.end(), more.begin(), more.end());
        }
        played.tookMs = timer.elapsed();
        played.exitCode = cli.exitCode();
        played.err = QString::fromUtf8(cli.readAllStandardError());
        return played;
    }

    // Where no sound server can be reached.
    static QProcessEnvironment withoutSound(const QTemporaryDir& dir)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        // The runtime directory is an empty temporary folder, and the server named there is a
        // socket file that is never created.
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + QDir(dir.path()).filePath(QStringLiteral("none")));
        return environment;
    }
};

TEST_P(PlayCliTest, PlaysTheRecordingAndReturnsWhenItHasBeenHeard)
{
    test::NullSinkServer server;
    // The null sink is optional unless TESSALY_REQUIRE_PG is set, in which case failing to start
    // it fails the test.
    if (!server.start()) {
        if (qEnvironmentVariableIsSet("TESSALY_REQUIRE_PG"))
            FAIL() << "could not start a PulseAudio null sink";
        GTEST_SKIP() << "PulseAudio cannot run here";
    }
    addReading(QStringLiteral("ka5"), test::toneWav(8000, 0.8, 440));
    // Discards anything recorded before the clip so only the clip is measured.
    server.takeRecorded();

    // The reading is typed in upper case and still finds ka5.
    const PlayedAloud played = playAloud(server, {QStringLiteral("KA5")});
    EXPECT_EQ(played.exitCode, 0) << played.err.toStdString();
    // The 0.8-second clip means the command must not return before 800 ms have passed.
    EXPECT_GE(played.tookMs, 800) << "returned before the clip was over";
    const test::Heard heard = test::listen(played.recorded);
    // The window around 0.8 seconds allows for the edges of the clip being too quiet to count.
    EXPECT_GE(heard.audibleSeconds, 0.7);
    EXPECT_LE(heard.audibleSeconds, 0.95);
    EXPECT_TRUE(QFile::exists(QDir(dictionary->folder()).filePath(QStringLiteral("temp.wav"))))
        << "played through the same scratch file as the window";
}

TEST_P(PlayCliTest, RefusesWhatCannotBeHeard)
{
    addReading(QStringLiteral("ka5"), test::toneWav());
    addReading(QStringLiteral("ka6"), QVariant(QMetaType::fromType<QByteArray>()));
    addReading(QStringLiteral("ka7"), QByteArrayLiteral("not a recording"));
    QTemporaryDir dir;
    struct Case {
        const char* reading;
        const char* message;
    };
    // ka6 holds an empty value and ka9 has no row, and both must report no recording, since
    // --no-synthesis is passed; ka5 is valid and fails only for want of a device.
    for (const Case& c : {Case{"ka5", "no sound device"}, Case{"ka6", "ka6: no recording"},
                          Case{"ka9", "ka9: no recording"}, Case{"ka7", "ka7: the recording is not audio"}}) {
        const test::CliResult result = play(QLatin1String(c.reading), withoutSound(dir), {QStringLiteral("--no-synthesis")});
        EXPECT_EQ(result.exitCode, 1) << c.reading;
        EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << result.err.toStdString();
    }
    // An empty reading is a usage error, not a missing recording.
    EXPECT_EQ(play(QString(), withoutSound(dir)).exitCode, 2);
}

TEST_P(PlayCliTest, SaysOnceThatSamplesThatAreNotNumbersPlayAsSilence)
{
    std::vector<float> samples = test::sineTone(8000, 1, 0.2, 440);
    // Thirty infinite samples plus the NaN at index 500 make the 31 counted in the message.
    std::fill_n(samples.begin() + 100, 30, std::numeric_limits<float>::infinity());
    samples[500] = std::numeric_limits<float>::quiet_NaN();
    addReading(QStringLiteral("ka5"), test::makeWav(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, samples));
    addReading(QStringLiteral("ka6"), test::makeWav(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, test::sineTone(8000, 1, 0.2, 440)));
    QTemporaryDir dir;
    const QString note = QStringLiteral("samples of the recording are not numbers (NaN or infinite); they play as silence");

    const test::CliResult damaged = play(QStringLiteral("ka5"), withoutSound(dir));
    // The warning is printed even though playing then fails for want of a device.
    EXPECT_EQ(damaged.exitCode, 1) << "no sound device here";
    EXPECT_EQ(damaged.err.count(note), 1) << damaged.err.toStdString();
    EXPECT_TRUE(damaged.err.contains(QStringLiteral("ka5: 31 ") + note)) << damaged.err.toStdString();

    const test::CliResult clean = play(QStringLiteral("ka6"), withoutSound(dir));
    EXPECT_FALSE(clean.err.contains(note)) << clean.err.toStdString();
}

// The tempo's bounds are taken and a step past them refused before anything
// is played; a tempo taken is heard in the clip's length.
TEST_P(PlayCliTest, PlaysAtATempoWithinItsBounds)
{
    addReading(QStringLiteral("ka5"), test::toneWav(8000, 0.8, 440));
    QTemporaryDir dir;
    const auto playAt = [&](const QString& tempo, const QProcessEnvironment& environment) {
        return test::runCli(test::dictionaryOptions(*dictionary)
                                << QStringLiteral("play") << QStringLiteral("ka5") << QStringLiteral("--tempo") << tempo,
                            {}, environment);
    };
    struct Case {
        QString tempo;
        int exitCode; // 1: taken, then no sound device here
    };
    // 0.5 and 1.5 are taken and fail only at the missing device; 0.49, 1.51 and a word are refused
    // with exit code 2.
    for (const Case& c : {Case{QStringLiteral("0.5"), 1}, Case{QStringLiteral("1.5"), 1}, Case{QStringLiteral("0.49"), 2},
                          Case{QStringLiteral("1.51"), 2}, Case{QStringLiteral("slow"), 2}}) {
        const test::CliResult result = playAt(c.tempo, withoutSound(dir));
        EXPECT_EQ(result.exitCode, c.exitCode) << c.tempo.toStdString() << ": " << result.err.toStdString();
    }

    test::NullSinkServer server;
    if (!server.start()) {
        if (qEnvironmentVariableIsSet("TESSALY_REQUIRE_PG"))
            FAIL() << "could not start a PulseAudio null sink";
        GTEST_SKIP() << "PulseAudio cannot run here";
    }
    struct Heard {
        QString tempo;
        double seconds;
    };
    // The 0.8-second clip lasts 1.6 seconds at tempo 0.5 and about 0.53 seconds at 1.5, give or
    // take 0.15.
    for (const Heard& h : {Heard{QStringLiteral("0.5"), 1.6}, Heard{QStringLiteral("1.5"), 0.8 / 1.5}}) {
        SCOPED_TRACE(h.tempo.toStdString());
        server.takeRecorded();
        const PlayedAloud played =
            playAloud(server, {QStringLiteral("ka5"), QStringLiteral("--tempo"), h.tempo});
        ASSERT_EQ(played.exitCode, 0) << played.err.toStdString();
        EXPECT_NEAR(test::listen(played.recorded).audibleSeconds, h.seconds, 0.15);
    }
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, PlayCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
