// Importing Unicode's Han database as Debian ships it (/usr/share/unicode,
// three bzip2 files, about 300,000 field lines and 100,000 characters) into
// an empty dictionary, beside the floor of reading and decompressing the
// same files alone. The counter `ratio` is the import's time over that
// floor's.

#include "editing/HanDatabase.h"
#include "platform/DataFileLines.h"
#include "storage/Database.h"
#include "support/TestDictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace tessaly;

namespace {

const QString kFolder = QStringLiteral("/usr/share/unicode");

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Every line of the files read and decompressed, nothing else done with them.
double floorSeconds()
{
    const auto start = std::chrono::steady_clock::now();
    qint64 lines = 0;
    for (const HanDatabaseFileKind& kind : hanDatabaseFiles()) {
        DataFileLines file(QDir(kFolder).filePath(kind.name + QStringLiteral(".txt.bz2")), kLongestHanDatabaseLine);
        while (file.next())
            ++lines;
    }
    benchmark::DoNotOptimize(lines);
    return secondsSince(start);
}

void importInto(benchmark::State& state, DatabaseKind kind)
{
    if (!QFile::exists(QDir(kFolder).filePath(QStringLiteral("Unihan_Readings.txt.bz2")))) {
        state.SkipWithError("no Han database in /usr/share/unicode (package unicode-data)");
        return;
    }
    if (kind == DatabaseKind::Remote && !test::TestServer::available()) {
        state.SkipWithError("no test PostgreSQL server");
        return;
    }
    const double floor = floorSeconds();
    double total = 0;
    int runs = 0;
    HanImportReport report;
    for (auto _ : state) {
        state.PauseTiming();
        test::TestDictionary dictionary(kind);
        Database database = dictionary.open();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        report = importHanDatabase(database, readHanDatabase(kFolder));
        total += secondsSince(start);
        ++runs;
    }
    state.counters["ratio"] = total / runs / floor;
    state.counters["floor_ms"] = floor * 1000;
    state.counters["rows"] = double(report.rows);
}

void BM_ImportUnihanLocal(benchmark::State& state) { importInto(state, DatabaseKind::Local); }
void BM_ImportUnihanRemote(benchmark::State& state) { importInto(state, DatabaseKind::Remote); }
BENCHMARK(BM_ImportUnihanLocal)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ImportUnihanRemote)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
