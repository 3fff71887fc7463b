// The baseline of a lookup: a character's zidian1 rows read with one prepared
// statement straight through the SQLite C API and libpq, on the generated
// dictionary. PostgreSQL cases need TESSALY_TEST_PG_PORT (scripts/with-postgres.sh).

#include "BenchDictionary.h"
#include "DirectPostgres.h"
#include "DirectSqlite.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unistd.h>

using namespace tessaly::bench;

namespace {

// Times a lookup of one character's zidian1 rows on the generated dictionary, through SQLite and,
// when a test PostgreSQL server is available, through PostgreSQL. Both report the mean number of
// rows per lookup. The dictionary is generated once and shared, and each backend writes it to its
// store the first time its benchmark runs. main registers the PostgreSQL case only when the server
// is available, and drops this process's database once the benchmarks end.
const BenchDictionary& dictionary()
{
    static const BenchDictionary generated = generateBenchDictionary({});
    return generated;
}

// Polyphones and single-reading characters in turn, as lookups meet them.
const std::string& characterFor(std::size_t round)
{
    const BenchDictionary& data = dictionary();
    // Round 0 takes polyphones[0], round 1 takes entries[7919 % size] and round 2 takes
    // polyphones[1]; the modulo keeps both indexes in range.
    return round % 2 == 0 ? data.polyphones[(round / 2) % data.polyphones.size()]
                          : data.entries[(round * 7919) % data.entries.size()].character;
}

void BM_DirectLookupSqlite(benchmark::State& state)
{
    static const QTemporaryDir folder;
    static const std::string path = folder.filePath(QStringLiteral("zidian.mdb")).toStdString();
    // The comma expression writes the file once per process, and the static folder keeps it on
    // disk for later runs.
    static const bool written = (writeBenchDictionary(dictionary(), path), true);
    (void)written;

    SqliteFile file = SqliteFile::open(path);
    SqliteStatement lookup = file.prepare("select * from zidian1 where xin=? order by id");
    std::size_t round = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        lookup.bind(1, characterFor(round++));
        while (lookup.step()) {
            // Every column is fetched so that reading the values counts in the time, not only
            // stepping.
            for (int column = 0; column < lookup.columnCount(); ++column)
                benchmark::DoNotOptimize(lookup.text(column));
            ++rows;
        }
        // Reset lets the same prepared statement be bound again in the next round.
        lookup.reset();
    }
    state.counters["rows_per_lookup"] = double(rows) / double(round);
}

const std::string& postgresDatabase()
{
    // The process id in the name keeps concurrent runs from sharing a database.
    static const std::string name = "tessaly_bench_" + std::to_string(getpid());
    return name;
}

void BM_DirectLookupPostgres(benchmark::State& state)
{
    const std::string& database = postgresDatabase();
    static const bool written = (writeBenchDictionaryToTestServer(dictionary(), database), true);
    (void)written;

    PgConnection connection = PgConnection::connect(PgConnection::testServerConninfo(database));
    // Found as the program finds it: through the function its index is built on.
    connection.prepare("lookup", "select * from zidian1 where ascii_lower(xin)=ascii_lower($1) order by id");
    std::size_t round = 0;
    std::size_t rows = 0;
    for (auto _ : state) {
        const PgResult result = connection.execPrepared("lookup", {characterFor(round++)});
        for (int row = 0; row < result.rows(); ++row) {
            for (int column = 0; column < result.columns(); ++column)
                benchmark::DoNotOptimize(result.value(row, column));
        }
        rows += std::size_t(result.rows());
    }
    state.counters["rows_per_lookup"] = double(rows) / double(round);
}

} // namespace

BENCHMARK(BM_DirectLookupSqlite)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (PgConnection::testServerAvailable())
        benchmark::RegisterBenchmark("BM_DirectLookupPostgres", BM_DirectLookupPostgres)->Unit(benchmark::kMicrosecond);
    else
        std::fprintf(stderr, "PostgreSQL benchmarks skipped: TESSALY_TEST_PG_PORT is not set\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (PgConnection::testServerAvailable()) {
        // The drop runs from the "postgres" database, because the benchmark database itself cannot
        // be the current one while it is dropped.
        PgConnection server = PgConnection::connect(PgConnection::testServerConninfo("postgres"));
        server.exec("drop database if exists " + server.quotedIdentifier(postgresDatabase()) + " with (force)");
    }
    return 0;
}
