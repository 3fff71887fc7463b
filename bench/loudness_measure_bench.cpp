// How long measuring the loudness of 3,000 recordings takes, beside decoding
// the same recordings alone, the floor any measure has to pay. The counter
// `ratio` is the measure's time over that floor, both counted in this
// thread's CPU time so that other work on a shared machine does not tilt it.

#include "audio/Loudness.h"
#include "audio/WavStream.h"
#include "support/WavFixture.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <vector>

namespace {

constexpr int kRecordings = 3000;

// Syllable-length clips at the rates and lengths recordings come in, each a
// voice-like tone that sets in quickly and dies away.
const std::vector<QByteArray>& recordings()
{
    static const std::vector<QByteArray> clips = [] {
        std::vector<QByteArray> made;
        const int rates[] = {8000, 11025, 16000, 22050, 44100};
        for (int i = 0; i < kRecordings; ++i) {
            const int rate = rates[i % 5];
            const double seconds = 0.3 + 0.1 * (i % 6);
            std::vector<float> syllable = tessaly::test::sineTone(rate, 1, seconds, 120 + i % 200, 0.6);
            const std::vector<float> overtone = tessaly::test::sineTone(rate, 1, seconds, 3 * (120 + i % 200), 0.3);
            for (std::size_t n = 0; n < syllable.size(); ++n) {
                const double t = double(n) / rate;
                syllable[n] = float((syllable[n] + overtone[n]) * std::min(1.0, t / 0.02) * std::exp(-t / 0.12));
            }
            made.push_back(tessaly::test::makeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, syllable));
        }
        return made;
    }();
    return clips;
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double decodeAll()
{
    const double start = threadSeconds();
    std::vector<float> chunk(4096);
    for (const QByteArray& clip : recordings()) {
        const std::unique_ptr<tessaly::WavStream> stream = tessaly::WavStream::open(clip);
        while (stream->read(chunk.data(), 4096) > 0)
            benchmark::DoNotOptimize(chunk.data());
    }
    return threadSeconds() - start;
}

void MeasureLoudnessOf3000(benchmark::State& state)
{
    recordings();
    double floor = 0;
    double total = 0;
    for (auto _ : state) {
        floor += decodeAll();
        const double start = threadSeconds();
        for (const QByteArray& clip : recordings())
            benchmark::DoNotOptimize(tessaly::measureLoudness(clip));
        const double seconds = threadSeconds() - start;
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["ratio"] = total / floor;
    state.counters["decode_ms"] = floor / double(state.iterations()) * 1000;
    state.counters["recordings"] = kRecordings;
}

} // namespace

BENCHMARK(MeasureLoudnessOf3000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
