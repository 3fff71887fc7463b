/*
 * Runs a private PulseAudio daemon inside a temporary folder, with a null sink and a source
 * remapped from its monitor, records that source with parec, and turns the recording into samples
 * the tests can inspect. start must succeed before takeRecorded, waitForSound or listen give
 * anything: it launches the daemon, exports the server's address into this process's environment,
 * then starts parec and waits for its first bytes. takeRecorded and waitForSound share the byte
 * buffer recorded_, which carries an odd trailing byte over to the next call. The destructor stops
 * parec and kills the daemon it started.
 */
#include "support/NullSinkServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <cmath>
#include <cstring>

namespace tessaly::test {

QString NullSinkServer::runtimeDir() const { return QDir(dir_.path()).filePath(QStringLiteral("run")); }

bool NullSinkServer::start()
{
    if (!dir_.isValid())
        return false;
    QDir(dir_.path()).mkpath(QStringLiteral("run"));
    QDir(dir_.path()).mkpath(QStringLiteral("home"));
    // Restricts the runtime folder, where the daemon puts its socket, to its owner before the
    // daemon starts.
    QFile::setPermissions(runtimeDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    environment_ = QProcessEnvironment::systemEnvironment();
    environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir());
    environment_.insert(QStringLiteral("HOME"), QDir(dir_.path()).filePath(QStringLiteral("home")));
    // An inherited PULSE_SERVER would send clients to another server; it is removed here and set
    // below only once this daemon is running.
    environment_.remove(QStringLiteral("PULSE_SERVER"));

    QProcess daemon;
    daemon.setProcessEnvironment(environment_);
    daemon.start(QStringLiteral("pulseaudio"),
                 {QStringLiteral("-n"), QStringLiteral("--daemonize=yes"), QStringLiteral("--exit-idle-time=-1"),
                  QStringLiteral("--disallow-exit"), QStringLiteral("-L"),
                  QStringLiteral("module-native-protocol-unix auth-anonymous=1"), QStringLiteral("-L"),
                  QStringLiteral("module-null-sink sink_name=ci_sink"), QStringLiteral("-L"),
                  QStringLiteral("module-remap-source master=ci_sink.monitor source_name=ci_rec")});
    // With --daemonize=yes the launching process exits once the daemon is up, so a zero exit
    // within 15 s means it started.
    if (!daemon.waitForFinished(15000) || daemon.exitStatus() != QProcess::NormalExit || daemon.exitCode() != 0)
        return false;
    // Set before anything else can fail, so the destructor kills the daemon even if the recorder
    // does not start.
    started_ = true;

    // Qt Multimedia finds the server through these on its first use.
    environment_.insert(QStringLiteral("PULSE_SERVER"),
                        QStringLiteral("unix:") + QDir(runtimeDir()).filePath(QStringLiteral("pulse/native")));
    // environment_ only reaches children started with it, so the three variables are also copied
    // into this process's own environment.
    for (const char* name : {"XDG_RUNTIME_DIR", "HOME", "PULSE_SERVER"})
        qputenv(name, environment_.value(QLatin1String(name)).toLocal8Bit());

    recorder_.setProcessEnvironment(environment_);
    recorder_.start(QStringLiteral("parec"),
                    {QStringLiteral("--device=ci_rec"), QStringLiteral("--format=s16le"),
                     QStringLiteral("--rate=%1").arg(kRate), QStringLiteral("--channels=1"),
                     QStringLiteral("--latency-msec=5")});
    if (!recorder_.waitForStarted(5000))
        return false;
    // Wait for the first recorded bytes so that nothing is missed.
    for (int tries = 0; tries < 100 && recorder_.bytesAvailable() == 0; ++tries)
        QTest::qWait(50);
    return recorder_.bytesAvailable() > 0;
}

NullSinkServer::~NullSinkServer()
{
    if (recorder_.state() != QProcess::NotRunning) {
        recorder_.terminate();
        recorder_.waitForFinished(5000);
    }
    if (started_)
        run(QStringLiteral("pulseaudio"), {QStringLiteral("--kill")});
}

std::vector<qint16> NullSinkServer::takeRecorded()
{
    // Samples are 16-bit, two bytes each; an odd last byte stays in recorded_ for the next call,
    // e.g. 5 buffered bytes give 2 samples and leave 1 byte.
    recorded_ += recorder_.readAllStandardOutput();
    const qsizetype whole = recorded_.size() / 2 * 2;
    std::vector<qint16> samples(std::size_t(whole) / 2);
    std::memcpy(samples.data(), recorded_.constData(), std::size_t(whole));
    recorded_.remove(0, whole);
    return samples;
}

bool NullSinkServer::waitForSound(int timeoutMs, qint16 threshold)
{
    QElapsedTimer timer;
    timer.start();
    // processEvents lets Qt Multimedia in this process keep playing while waiting; each pass waits
    // at most 1 ms for data, and everything taken in a pass is dropped, including samples after
    // the loud one.
    while (timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents();
        recorder_.waitForReadyRead(1);
        for (qint16 sample : takeRecorded()) {
            if (std::abs(int(sample)) > threshold)
                return true;
        }
    }
    return false;
}

QString NullSinkServer::run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment_);
    process.start(program, arguments);
    // Waits up to 10 s and returns whatever the client wrote to standard output, without looking
    // at its exit status.
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

Heard listen(const std::vector<qint16>& samples)
{
    // 800 samples at 16000 Hz, i.e. 50 ms; a partial window at the end is not examined.
    constexpr std::size_t window = NullSinkServer::kRate / 20;
    Heard heard;
    for (std::size_t start = 0; start + window <= samples.size(); start += window) {
        double energy = 0;
        int crossings = 0;
        for (std::size_t i = start; i < start + window; ++i) {
            energy += double(samples[i]) * samples[i];
            // Crossings are counted only between samples of the same window, so a window boundary
            // never adds one.
            if (i > start && (samples[i - 1] < 0) != (samples[i] < 0))
                ++crossings;
        }
        if (std::sqrt(energy / window) < 1000) // about -30 dB of full scale
            continue;
        heard.audibleSeconds += 0.05;
        // The window's end time, e.g. the window starting at sample 1600 ends at 2400 / 16000 =
        // 0.15 s.
        heard.lastAudibleSecond = double(start + window) / NullSinkServer::kRate;
        heard.highestCrossings = std::max(heard.highestCrossings, crossings);
    }
    return heard;
}

} // namespace tessaly::test
