#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace tessaly::test {

// A PulseAudio daemon of the caller's own with a null sink, and a recorder on
// the sink's monitor. Once started, Qt Multimedia in this process and every
// child started with environment() play to that sink.
class NullSinkServer {
public:
    bool start();
    ~NullSinkServer();

    // The samples recorded since the last call.
    std::vector<qint16> takeRecorded();
    // Waits, reading the recording as it arrives, for a sample louder than
    // `threshold`; drops everything recorded before it. False after `timeoutMs`.
    bool waitForSound(int timeoutMs, qint16 threshold = 64);
    // Runs a client of the server (pactl, paplay) and returns its output.
    QString run(const QString& program, const QStringList& arguments);
    QProcessEnvironment environment() const { return environment_; }

    static constexpr int kRate = 16000;

private:
    QString runtimeDir() const;

    QTemporaryDir dir_;
    QProcessEnvironment environment_;
    QProcess recorder_;
    QByteArray recorded_;
    bool started_ = false;
};

// A recording split into 50 ms windows, described by its audible ones.
struct Heard {
    double audibleSeconds = 0;
    double lastAudibleSecond = -1; // from the start of the recording
    int highestCrossings = 0;      // zero crossings in one audible window: ~44 for 440 Hz, ~88 for 880 Hz
};

Heard listen(const std::vector<qint16>& samples);

} // namespace tessaly::test
