// How long a long recording takes before its first samples reach the sound
// device, and how that grows with the recording's length: the device is fed
// as it reads, so the wait should stay flat however long the clip is.

#include "audio/ClipConverter.h"
#include "platform/ClipDevice.h"
#include "support/WavFixture.h"

#include <benchmark/benchmark.h>

namespace {

// A mu-law WAV of `seconds` of a tone at 8 kHz.
QByteArray muLawClip(int seconds)
{
    return tessaly::test::makeWav(SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1,
                                  tessaly::test::sineTone(8000, 1, seconds, 440.0));
}

void FirstDeviceBuffer(benchmark::State& state)
{
    const QByteArray clip = muLawClip(int(state.range(0)));
    QAudioFormat device;
    device.setSampleRate(48000);
    device.setChannelCount(2);
    device.setSampleFormat(QAudioFormat::Int16);
    char buffer[16384];
    for (auto _ : state) {
        tessaly::ClipDevice feed(tessaly::ClipConverter::open(clip), device);
        feed.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(feed.read(buffer, sizeof buffer));
    }
    state.counters["clip_MB"] = double(clip.size()) / (1024 * 1024);
}

} // namespace

// 10 s, 10 minutes and about 50 MB (105 minutes) of 8 kHz mu-law.
BENCHMARK(FirstDeviceBuffer)->Arg(10)->Arg(600)->Arg(6300)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
