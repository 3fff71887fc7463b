#include "support/CliRunner.h"
#include "support/DictionaryTest.h"
#include "support/NullSinkServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tessaly;

namespace {

class PlayCliTest : public test::DictionaryTest {
protected:
    test::CliResult play(const QString& reading, const QProcessEnvironment& environment, const QStringList& extra = {})
    {
        return test::runCli(test::dictionaryOptions(*dictionary) << QStringLiteral("play") << reading << extra, {},
                            environment);
    }

    // Where no sound server can be reached.
    static QProcessEnvironment withoutSound(const QTemporaryDir& dir)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + QDir(dir.path()).filePath(QStringLiteral("none")));
        return environment;
    }
};

TEST_P(PlayCliTest, PlaysTheRecordingAndReturnsWhenItHasBeenHeard)
{
    test::NullSinkServer server;
    if (!server.start()) {
        if (qEnvironmentVariableIsSet("TESSALY_REQUIRE_PG"))
            FAIL() << "could not start a PulseAudio null sink";
        GTEST_SKIP() << "PulseAudio cannot run here";
    }
    addReading(QStringLiteral("ka5"), test::toneWav(8000, 0.8, 440));
    server.takeRecorded();

    // Run alongside, so that the recording is read while the clip plays.
    QProcess cli;
    cli.setProcessEnvironment(server.environment());
    QElapsedTimer timer;
    timer.start();
    cli.start(QStringLiteral(TESSALY_CLI_PATH), test::dictionaryOptions(*dictionary) << QStringLiteral("play")
                                                                                    << QStringLiteral("KA5"));
    std::vector<qint16> recorded;
    while (cli.state() != QProcess::NotRunning && timer.elapsed() < 30000) {
        QCoreApplication::processEvents();
        cli.waitForFinished(10);
        const std::vector<qint16> more = server.takeRecorded();
        recorded.insert(recorded.end(), more.begin(), more.end());
    }
    const qint64 took = timer.elapsed();

    test::CliResult result{cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
                           QString::fromUtf8(cli.readAllStandardError())};
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_GE(took, 800) << "returned before the clip was over";
    const test::Heard heard = test::listen(recorded);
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
    for (const Case& c : {Case{"ka5", "no sound device"}, Case{"ka6", "ka6: no recording"},
                          Case{"ka9", "ka9: no recording"}, Case{"ka7", "ka7: the recording is not audio"}}) {
        const test::CliResult result = play(QLatin1String(c.reading), withoutSound(dir), {QStringLiteral("--no-synthesis")});
        EXPECT_EQ(result.exitCode, 1) << c.reading;
        EXPECT_TRUE(result.err.contains(QLatin1String(c.message))) << result.err.toStdString();
    }
    EXPECT_EQ(play(QString(), withoutSound(dir)).exitCode, 2);
}

INSTANTIATE_TEST_SUITE_P(BothDatabases, PlayCliTest, TESSALY_BOTH_DATABASES, test::kindName);

} // namespace
