// How long after a request the first samples of a clip are heard: read from
// the monitor of a PulseAudio null sink as they arrive, for this program's
// sound output (as recorded, and levelled with a loudness measured afresh at
// each click, the cost of a clip never played before) and, in the same run
// and on the same clip, for paplay.

#include "audio/ClipConverter.h"
#include "audio/Loudness.h"
#include "platform/QtSoundOutput.h"
#include "support/Fixtures.h"
#include "support/NullSinkServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

tessaly::test::NullSinkServer* server = nullptr;
QString clipPath;

// Waits for the clip to be heard and records the wait as the iteration's time.
void timeFirstSound(benchmark::State& state, const QElapsedTimer& sinceRequest)
{
    if (!server->waitForSound(3000)) {
        state.SkipWithError("the clip was not heard within 3 s");
        return;
    }
    state.SetIterationTime(double(sinceRequest.nsecsElapsed()) / 1e9);
}

// Lets the last clip end, so that each request starts from silence.
void settle()
{
    QTest::qWait(600);
    server->takeRecorded();
}

void firstSoundThrough(benchmark::State& state, const tessaly::ClipOpener& opener)
{
    tessaly::QtSoundOutput output(opener);
    settle();
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        output.playFile(clipPath);
        timeFirstSound(state, timer);
        settle();
    }
}

void QtSoundOutputFirstSound(benchmark::State& state) { firstSoundThrough(state, tessaly::ClipConverter::open); }

void QtSoundOutputLevelledFirstSound(benchmark::State& state)
{
    firstSoundThrough(state, [](const QByteArray& bytes) {
        return tessaly::ClipConverter::openShaped(bytes, {tessaly::levellingGainFor(nullptr, bytes), 1.0});
    });
}

void PaplayFirstSound(benchmark::State& state)
{
    settle();
    for (auto _ : state) {
        QProcess paplay;
        paplay.setProcessEnvironment(server->environment());
        QElapsedTimer timer;
        timer.start();
        paplay.start(QStringLiteral("paplay"), {clipPath});
        timeFirstSound(state, timer);
        paplay.waitForFinished(5000);
        settle();
    }
}

} // namespace

BENCHMARK(QtSoundOutputFirstSound)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(QtSoundOutputLevelledFirstSound)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(PaplayFirstSound)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    tessaly::test::NullSinkServer nullSink;
    if (!nullSink.start()) {
        std::fputs("playback_heard_bench: cannot start a PulseAudio null sink here\n", stderr);
        return 1;
    }
    server = &nullSink;
    QTemporaryDir dir;
    clipPath = QDir(dir.path()).filePath(QStringLiteral("ka5.wav"));
    QFile clip(clipPath);
    if (!clip.open(QIODevice::WriteOnly) || clip.write(tessaly::test::toneWav(22050, 0.3, 440)) <= 0)
        return 1;
    clip.close();

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
