#include "audio/ClipConverter.h"
#include "platform/QtSoundOutput.h"

#include "support/WavFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace tessaly {
namespace {

using test::samplesOf;

QString writeClip(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = QDir(dir.path()).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

QByteArray toneClip(int format, int sampleRate, int channels, double seconds, double hertz)
{
    return test::makeWav(format, sampleRate, channels, test::sineTone(sampleRate, channels, seconds, hertz));
}

// Runs in a child process of its own, where no sound server can be reached
// and Qt Multimedia has not yet looked for devices.
[[noreturn]] void playWithoutSoundServer()
{
    QTemporaryDir dir;
    qputenv("XDG_RUNTIME_DIR", QDir(dir.path()).filePath(QStringLiteral("run")).toLocal8Bit());
    qputenv("PULSE_SERVER", QByteArray("unix:") + QDir(dir.path()).filePath(QStringLiteral("none")).toLocal8Bit());
    QtSoundOutput output(ClipConverter::open);
    const QString path = writeClip(dir, QStringLiteral("ka5.wav"),
                                   toneClip(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.2, 440));
    for (int click = 0; click < 3; ++click) {
        output.playFile(path);
        QTest::qWait(50);
    }
    output.stop();
    std::exit(0);
}

TEST(QtSoundOutputDeathTest, WithoutASoundDeviceStaysSilent)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(playWithoutSoundServer(), ::testing::ExitedWithCode(0), "");
}

TEST(QtSoundOutput, MissingOrNonAudioFilesPlayNothing)
{
    QTemporaryDir dir;
    QtSoundOutput output(ClipConverter::open);
    output.playFile(QDir(dir.path()).filePath(QStringLiteral("missing.wav")));
    output.playFile(writeClip(dir, QStringLiteral("empty.wav"), QByteArray()));
    output.playFile(writeClip(dir, QStringLiteral("text.wav"), QByteArrayLiteral("not a recording")));
    output.stop();
    SUCCEED() << "returned without touching the sound device";
}

// A PulseAudio daemon of the test's own with a null sink, and a recorder on
// the sink's monitor.
class NullSinkServer {
public:
    bool start()
    {
        if (!dir_.isValid())
            return false;
        QDir(dir_.path()).mkpath(QStringLiteral("run"));
        QDir(dir_.path()).mkpath(QStringLiteral("home"));
        QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
        environment_.insert(QStringLiteral("HOME"), QDir(dir_.path()).filePath(QStringLiteral("home")));
        environment_.remove(QStringLiteral("PULSE_SERVER"));

        QProcess daemon;
        daemon.setProcessEnvironment(environment_);
        daemon.start(QStringLiteral("pulseaudio"),
                     {QStringLiteral("-n"), QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
                      QStringLiteral("--disallow-exit"), QStringLiteral("-L"),
                      QStringLiteral("module-native-protocol-unix auth-anonymous=1"), QStringLiteral("-L"),
                      QStringLiteral("module-null-sink sink_name=ci_sink"), QStringLiteral("-L"),
                      QStringLiteral("module-remap-source master=ci_sink.monitor source_name=ci_rec")});
        if (!daemon.waitForFinished(15000) || daemon.exitStatus() != QProcess::NormalExit || daemon.exitCode() != 0)
            return false;
        started_ = true;

        // Qt Multimedia finds the server through these on its first use.
        for (const char* name : {"XDG_RUNTIME_DIR", "HOME"})
            qputenv(name, environment_.value(QLatin1String(name)).toLocal8Bit());
        qputenv("PULSE_SERVER", "unix:" + QDir(runtimeDir()).filePath(QStringLiteral("pulse/native")).toLocal8Bit());

        recorder_.setProcessEnvironment(environment_);
        recorder_.start(QStringLiteral("parec"),
                        {QStringLiteral("--device=ci_rec"), QStringLiteral("--format=s16le"),
                         QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                         QStringLiteral("--latency-msec=20")});
        if (!recorder_.waitForStarted(5000))
            return false;
        // Wait for the first recorded bytes so that nothing is missed.
        for (int tries = 0; tries < 100 && recorder_.bytesAvailable() == 0; ++tries)
            QTest::qWait(50);
        return recorder_.bytesAvailable() > 0;
    }

    ~NullSinkServer()
    {
        if (recorder_.state() != QProcess::NotRunning) {
            recorder_.terminate();
            recorder_.waitForFinished(5000);
        }
        if (started_) {
            QProcess kill;
            kill.setProcessEnvironment(environment_);
            kill.start(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")});
            kill.waitForFinished(10000);
        }
    }

    // The samples recorded since the last call.
    std::vector<qint16> takeRecorded()
    {
        recorded_ += recorder_.readAllStandardOutput();
        const qsizetype whole = recorded_.size() / 2 * 2;
        std::vector<qint16> samples = samplesOf<qint16>(recorded_.left(whole));
        recorded_.remove(0, whole);
        return samples;
    }

    static constexpr int kRate = 16000;

private:
    QString runtimeDir() const { return QDir(dir_.path()).filePath(QStringLiteral("run")); }

    QTemporaryDir dir_;
    QProcessEnvironment environment_;
    QProcess recorder_;
    QByteArray recorded_;
    bool started_ = false;
};

// Splits a recording into 50 ms windows and describes the audible ones.
struct Heard {
    double audibleSeconds = 0;
    double lastAudibleSecond = -1; // from the start of the recording
    int highestCrossings = 0;      // zero crossings in one audible window: ~44 for 440 Hz, ~88 for 880 Hz
};

Heard listen(const std::vector<qint16>& samples)
{
    constexpr std::size_t window = NullSinkServer::kRate / 20;
    Heard heard;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double energy = 0;
        int crossings = 0;
        for (std::size_t i = start; i < start + window; ++i) {
            energy += double(samples[i]) * samples[i];
            if (i > start && (samples[i - 1] < 0) != (samples[i] < 0))
                ++crossings;
        }
        if (std::sqrt(energy / window) < 1000) // about -30 dB of full scale
            continue;
        heard.audibleSeconds += 0.05;
        heard.lastAudibleSecond = double(start + window) / NullSinkServer::kRate;
        heard.highestCrossings = std::max(heard.highestCrossings, crossings);
    }
    return heard;
}

class QtSoundOutputPlayback : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!server_.start()) {
            if (qEnvironmentVariableIsSet("TESSALY_REQUIRE_PG"))
                FAIL() << "could not start a PulseAudio null sink";
            GTEST_SKIP() << "PulseAudio cannot run here";
        }
    }

    QTemporaryDir dir_;
    NullSinkServer server_;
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
        server_.takeRecorded();
        output.playFile(path);
        QTest::qWait(900);
        const Heard heard = listen(server_.takeRecorded());
        EXPECT_GE(heard.audibleSeconds, 0.25) << c.name;
        EXPECT_LE(heard.audibleSeconds, 0.6) << c.name;
    }

    const QString longClip = writeClip(dir_, QStringLiteral("long.wav"),
                                       toneClip(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 3.0, 440));
    const QString shortClip = writeClip(dir_, QStringLiteral("short.wav"),
                                        toneClip(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.3, 880));
    server_.takeRecorded();
    output.playFile(longClip);
    QTest::qWait(500);
    output.playFile(shortClip);
    QTest::qWait(2500);
    const Heard heard = listen(server_.takeRecorded());
    // Uncut, the long clip would sound for three seconds.
    EXPECT_GE(heard.audibleSeconds, 0.5);
    EXPECT_LE(heard.audibleSeconds, 1.4);
    EXPECT_LT(heard.lastAudibleSecond, 1.8);
    EXPECT_GE(heard.highestCrossings, 70) << "the second clip (880 Hz) was heard";
}

} // namespace
} // namespace tessaly
