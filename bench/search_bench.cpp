// Each kind of search on Debian's Cantonese lexicon with Unicode's Han
// database (34,000 entries, 98,000 characters), on the local file, beside the
// plain scan of the same columns straight through the SQLite C API (LIKE over
// the texts, GLOB over the readings). Counters: p95_ms of the search,
// scan_p95_ms of the scan, and `ratio`, the scan's time over the search's.

#include "DirectSqlite.h"
#include "editing/HanDatabase.h"
#include "editing/RimeDictionary.h"
#include "editing/RimeImport.h"
#include "lookup/Search.h"
#include "storage/Database.h"
#include "storage/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace tessaly;

namespace {

// The Rime character dictionary; together with the Unihan readings file it decides whether the
// data is installed, while the words file below is read without that check.
const QString kChars = QStringLiteral("/usr/share/rime-data/jyut6ping3.chars.dict.yaml");
const QString kWords = QStringLiteral("/usr/share/rime-data/jyut6ping3.words.dict.yaml");
const QString kUnihan = QStringLiteral("/usr/share/unicode");
// Timed runs per percentile: each search and each scan runs this many times for one p95 figure.
constexpr int kRuns = 60;

// The dictionary, made once for every benchmark; empty when the data is not installed.
const QString& dictionaryPath()
{
    // Static so the folder, and the dictionary file inside it, outlive each benchmark and are
    // shared by all of them; the folder is removed when the program exits.
    static QTemporaryDir folder;
    // The lambda runs once, on the first call; an empty result tells searchBeside to skip instead
    // of failing.
    static const QString path = [] {
        if (!QFile::exists(kChars) || !QFile::exists(kUnihan + QStringLiteral("/Unihan_Readings.txt.bz2")))
            return QString();
        const QString file = folder.filePath(QStringLiteral("search.mdb"));
        Database database = Database::createLocal(file);
        createDictionary(database);
        importRime(database, readRimeDictionary(kChars), kChars, readRimeDictionary(kWords), kWords);
        importHanDatabase(database, readHanDatabase(kUnihan));
        // Done while building, so no benchmark's timed runs pay for making the indexes.
        search(database, QStringLiteral("\"index\"")); // the first search makes the indexes
        return file;
    }();
    return path;
}

// Takes the times by value so sorting leaves the caller's order alone; the index is floor((n - 1)
// * 0.95), so with 60 runs it is floor(56.05) = 56, the 57th smallest time; the vector must not be
// empty.
double percentile95(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[std::size_t(double(times.size() - 1) * 0.95)];
}

// Runs `run` kRuns times, timing each call on the steady clock in milliseconds, and returns the
// 95th percentile of those times.
template <class Run>
double p95Milliseconds(Run run)
{
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return percentile95(times);
}

// The scan a search replaces, and its one bound value.
struct Scan {
    // SQL with a single parameter slot, bound to `value` before each run.
    const char* sql;
    std::string value;
};

// The scan is timed once, before the benchmark loop, on its own SQLite connection to the same
// file; the search is then timed inside the loop, so the scan's cost never enters the reported
// iteration time.
void searchBeside(benchmark::State& state, const QString& text, const Scan& scan)
{
    if (dictionaryPath().isEmpty()) {
        state.SkipWithError("needs rime-data-jyut6ping3 and unicode-data installed");
        return;
    }
    Database database = Database::openLocal(dictionaryPath());
    bench::SqliteFile direct = bench::SqliteFile::open(dictionaryPath().toStdString());
    bench::SqliteStatement statement = direct.prepare(scan.sql);
    std::int64_t scanned = 0;
    const double scanP95 = p95Milliseconds([&] {
        // Reset before binding so every run starts the statement from its first row; `scanned` is
        // zeroed so it ends as the row count of the last run only.
        statement.reset();
        statement.bind(1, scan.value);
        scanned = 0;
        while (statement.step())
            ++scanned;
    });
    SearchResults results;
    std::vector<double> times;
    for (auto _ : state) {
        const double p95 = p95Milliseconds([&] { results = search(database, text); });
        times.push_back(p95);
    }
    // The worst p95 across iterations; with Iterations(1) there is exactly one.
    const double p95 = *std::max_element(times.begin(), times.end());
    state.counters["p95_ms"] = p95;
    state.counters["scan_p95_ms"] = scanP95;
    // Above 1 means the search beats the scan: a 12 ms scan beside a 3 ms search gives 4.
    state.counters["ratio"] = scanP95 / p95;
    // The two counts side by side show whether the search and the scan matched a like number of
    // rows.
    state.counters["found"] = double(results.total);
    state.counters["scanned_found"] = double(scanned);
}

// SQLite gives the plain "?" index 1, and each "?1" refers to that same slot, so the one bound
// pattern feeds all five LIKE tests.
constexpr const char* kMeaningScan =
    "select z.id from zidian1 z left join han_characters h on h.character=z.xin where z.yi like ? "
    "or z.li like ?1 or z.kx like ?1 or z.gy like ?1 or h.definition like ?1";
// GLOB is case-sensitive and matches the whole value, hence lower(pinyin); "hong[0-9]" matches
// "hong4" but not "hong" or "hongs".
constexpr const char* kReadingScan = "select id from zidian1 where lower(pinyin) glob ?";
// The radical and stroke count are joined per row, for example 85 and 9 into "85+9", and compared
// with the bound text.
constexpr const char* kRadicalScan =
    "select z.id from han_characters h join zidian1 z on z.xin=h.character where h.radical || '+' || "
    "h.additional_strokes = ?";

void BM_SearchMeaningEnglish(benchmark::State& state) { searchBeside(state, QStringLiteral("harbor"), {kMeaningScan, "%harbor%"}); }
void BM_SearchMeaningPhrase(benchmark::State& state) { searchBeside(state, QStringLiteral("to wade"), {kMeaningScan, "%to wade%"}); }
// The search text carries quotes; the scan pattern is the bare word wrapped in %.
void BM_SearchMeaningRare(benchmark::State& state) { searchBeside(state, QStringLiteral("\"zzyzx\""), {kMeaningScan, "%zzyzx%"}); }
void BM_SearchMeaningTwoLetters(benchmark::State& state) { searchBeside(state, QStringLiteral("\"go\""), {kMeaningScan, "%go%"}); }
void BM_SearchReadingToneless(benchmark::State& state) { searchBeside(state, QStringLiteral("hong"), {kReadingScan, "hong[0-9]"}); }
void BM_SearchReadingWildcard(benchmark::State& state) { searchBeside(state, QStringLiteral("*oeng1"), {kReadingScan, "*oeng1"}); }
void BM_SearchReadingMiddle(benchmark::State& state) { searchBeside(state, QStringLiteral("h?ng4"), {kReadingScan, "h?ng4"}); }
void BM_SearchRadical(benchmark::State& state) { searchBeside(state, QStringLiteral("85+9"), {kRadicalScan, "85+9"}); }
void BM_SearchCharacters(benchmark::State& state)
{
    // instr keeps each row whose xin occurs in the bound text, so both forms of each character are
    // listed there: xin 行 is found at position 2 and kept.
    searchBeside(state, QStringLiteral("银行"), {"select id from zidian1 where instr(?, xin) > 0", "銀行银"});
}
// One benchmark iteration each; the kRuns timed calls inside p95Milliseconds supply the samples.
BENCHMARK(BM_SearchMeaningEnglish)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchMeaningPhrase)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchMeaningRare)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchMeaningTwoLetters)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchReadingToneless)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchReadingWildcard)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchReadingMiddle)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchRadical)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_SearchCharacters)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
