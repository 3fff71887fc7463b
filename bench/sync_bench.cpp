// Copying the whole generated dictionary (30,000 entries, 3,000 readings with
// recordings of about 30 KB, 5,000 phrase rules) between the local file and
// an empty server database, in both directions, beside loading the same rows
// into the empty server tables with COPY. `ratio` is the copy's time over
// COPY's, measured in the same run; `statements` counts those the copy ran.

#include "BenchDictionary.h"
#include "DirectPostgres.h"

#include "maintenance/TableCopy.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "support/TestDictionary.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

using namespace tessaly;
using namespace tessaly::bench;

namespace {

// Generated once, on first use, at the default size, and shared by both benchmarks and the COPY
// baseline.
const BenchDictionary& dictionary()
{
    static const BenchDictionary generated = generateBenchDictionary({});
    return generated;
}

// For example, "copy" gives "tessaly_sync_bench_copy". Each role gets its own database, so one
// run's target never replaces another's source.
QString scratchName(const char* what) { return QStringLiteral("tessaly_sync_bench_%1").arg(QLatin1String(what)); }

void recreateServerDatabase(const QString& name)
{
    // Connects to the "postgres" database, because a database cannot be dropped while connected to
    // it. "with (force)" ends any other sessions on it.
    Database admin = Database::openRemote(test::TestServer::settings(QStringLiteral("postgres")), test::TestServer::address());
    admin.execute(QStringLiteral("drop database if exists %1 with (force)").arg(name));
    // Using template0 with UTF8 fixes the encoding whatever template1 holds.
    admin.execute(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(name));
}

Database openServerDatabase(const QString& name)
{
    return Database::openRemote(test::TestServer::settings(name), test::TestServer::address());
}

// An empty dictionary on the server: the schema without the settings row.
Database emptyServerDictionary(const QString& name)
{
    recreateServerDatabase(name);
    Database database = openServerDatabase(name);
    // Removing the config rows leaves every table empty, so the copy writes all of them.
    createDictionary(database);
    database.execute(QStringLiteral("delete from config"));
    return database;
}

double seconds(std::chrono::steady_clock::duration elapsed) { return std::chrono::duration<double>(elapsed).count(); }

// The baseline: the same rows loaded into empty server tables with COPY.
double copyBaselineSeconds()
{
    // Measured once per process, on first call, so both benchmarks divide by the same number.
    static const double measured = [] {
        const QString name = scratchName("copy");
        { emptyServerDictionary(name); }
        PgConnection connection = PgConnection::connect(PgConnection::testServerConninfo(name.toStdString()));
        // Timing starts after the database is recreated and connected, so only the row loading
        // counts.
        const auto start = std::chrono::steady_clock::now();
        copyBenchDictionaryRows(dictionary(), connection);
        return seconds(std::chrono::steady_clock::now() - start);
    }();
    return measured;
}

sync::CopyOptions everything()
{
    sync::CopyOptions options;
    // Recordings are included so the copy moves the same rows as the COPY baseline.
    options.copyRecordings = true;
    return options;
}

void report(benchmark::State& state, double total, qint64 statements, const sync::CopyResult& result)
{
    // Averages the copy's own timings. Two runs totalling 6 s give 3 s a run, and with a 1.5 s
    // baseline the ratio is 2. `statements` and `result` come from the last run.
    const double perRun = total / double(state.iterations());
    state.counters["ratio"] = perRun / copyBaselineSeconds();
    state.counters["copy_s"] = copyBaselineSeconds();
    state.counters["statements"] = double(statements);
    state.counters["rows"] = double(result.rows.done());
    state.counters["failed"] = double(result.rows.failed());
}

// Times copyTables over `connections()` (target first, then source), made
// afresh for each run outside the timing.
void timeCopies(benchmark::State& state, const std::function<std::pair<Database, Database>()>& connections)
{
    // Measures the baseline before the loop, so it falls outside both the framework's timing and
    // `total`.
    copyBaselineSeconds();
    double total = 0;
    qint64 statements = 0;
    sync::CopyResult result;
    for (auto _ : state) {
        // Connections and schema setup run with timing paused. `before` excludes the statements
        // they ran from the count.
        state.PauseTiming();
        auto [target, source] = connections();
        const qint64 before = target.statementCount() + source.statementCount();
        state.ResumeTiming();
        // Timed separately, because `ratio` uses this total rather than the framework's
        // measurement.
        const auto start = std::chrono::steady_clock::now();
        result = sync::copyTables(source, target, everything());
        total += seconds(std::chrono::steady_clock::now() - start);
        // Overwritten on each run, so the value reported is the last run's count.
        statements = target.statementCount() + source.statementCount() - before;
    }
    report(state, total, statements, result);
}

bool serverAvailable(benchmark::State& state)
{
    // After `SkipWithError` the caller must return without entering the state loop.
    if (!test::TestServer::available())
        state.SkipWithError("no test PostgreSQL server (run through scripts/with-postgres.sh)");
    return test::TestServer::available();
}

void localToRemote(benchmark::State& state)
{
    if (!serverAvailable(state))
        return;
    // The source file is written once, before timing. Each run reopens it and recreates the server
    // target, which drops the previous run's database.
    QTemporaryDir folder;
    const QString file = QDir(folder.path()).filePath(QStringLiteral("zidian.mdb"));
    writeBenchDictionary(dictionary(), file.toStdString());
    timeCopies(state, [&] {
        Database target = emptyServerDictionary(scratchName("target"));
        return std::pair{std::move(target), Database::openLocal(file)};
    });
}
// Real time is used because the copy waits on the server, which CPU time would not show.
BENCHMARK(localToRemote)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void remoteToLocal(benchmark::State& state)
{
    if (!serverAvailable(state))
        return;
    const QString sourceName = scratchName("source");
    // The server source is written once. Each run gets a new local file in a new temporary folder.
    writeBenchDictionaryToTestServer(dictionary(), sourceName.toStdString());
    std::unique_ptr<QTemporaryDir> folder;
    timeCopies(state, [&] {
        // Replacing `folder` deletes the previous run's folder. Holding it outside the lambda
        // keeps it alive while the returned database is used.
        folder = std::make_unique<QTemporaryDir>();
        Database target = Database::createLocal(QDir(folder->path()).filePath(QStringLiteral("zidian.mdb")));
        createDictionary(target);
        target.execute(QStringLiteral("delete from config"));
        return std::pair{std::move(target), openServerDatabase(sourceName)};
    });
}
BENCHMARK(remoteToLocal)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
