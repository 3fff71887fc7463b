// Deciding a whole copy in memory: 30,000 entries, 3,000 readings with
// recordings of about 30 KB and 5,000 phrase rules against a target holding
// half of them in other letter case. The planner should stay linear and far
// below the time the writes take.

#include "maintenance/CopyPlan.h"

#include <benchmark/benchmark.h>

using namespace tessaly;
using namespace tessaly::sync;

namespace {

// Builds the source and target rows for three tables once, then times the three planning calls
// together and counts every source row as an item. The target keeps each even-numbered source row.
// Entries in the target carry the upper-case form of their reading, while readings and phrase
// rules are copied unchanged. The tables are a function-local static and are first built before
// the timed loop, so their cost never enters a measurement.
constexpr int kEntries = 30000;
constexpr int kReadings = 3000;
constexpr int kPhrases = 5000;
constexpr int kRecordingBytes = 30 * 1024;

// Characters run on from '一' by index and wrap every 20,000, so entry 20,000 has the same
// character as entry 0.
QString character(int i) { return QString::fromStdU32String(std::u32string(1, char32_t(U'一' + i % 20000))); }
// The same number in either case: 7 gives "ka7" or "KA7".
QString readingName(int i, bool upper) { return (upper ? QStringLiteral("KA%1") : QStringLiteral("ka%1")).arg(i); }

struct Tables {
    std::vector<EntryRow> entries, targetEntries;
    std::vector<ReadingRow> readings, targetReadings;
    std::vector<PhraseRuleRow> phrases, targetPhrases;
};

const Tables& tables()
{
    static const Tables built = [] {
        Tables t;
        for (int i = 0; i < kEntries; ++i) {
            EntryRow row{i + 1, character(i), readingName(i, false), QStringLiteral("义"), {}, {}, {}, qint16(0)};
            t.entries.push_back(row);
            if (i % 2 == 0) {
                // The row was already pushed into the source, so only the target copy gets the
                // upper-case reading.
                row.reading = readingName(i, true);
                t.targetEntries.push_back(row);
            }
        }
        for (int i = 0; i < kReadings; ++i) {
            // Each recording is kRecordingBytes copies of one letter, cycling a to z by index.
            ReadingRow row{i + 1, character(i), readingName(i, false), {}, QByteArray(kRecordingBytes, char('a' + i % 26))};
            t.readings.push_back(row);
            if (i % 2 == 0)
                t.targetReadings.push_back(row);
        }
        for (int i = 0; i < kPhrases; ++i) {
            // The phrase is the character followed by the next one in the sequence.
            PhraseRuleRow row{i + 1, character(i), character(i) + character(i + 1), readingName(i, false)};
            t.phrases.push_back(row);
            if (i % 2 == 0)
                t.targetPhrases.push_back(row);
        }
        return t;
    }();
    return built;
}

void planWholeCopy(benchmark::State& state)
{
    const Tables& t = tables();
    for (auto _ : state) {
        benchmark::DoNotOptimize(planZidian1(t.entries, t.targetEntries));
        benchmark::DoNotOptimize(planZidian2(t.readings, t.targetReadings, {true, true}));
        benchmark::DoNotOptimize(planZidian3(t.phrases, t.targetPhrases));
    }
    // Each iteration counts 30,000 + 3,000 + 5,000 = 38,000 rows.
    state.SetItemsProcessed(state.iterations() * (kEntries + kReadings + kPhrases));
}
BENCHMARK(planWholeCopy)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
