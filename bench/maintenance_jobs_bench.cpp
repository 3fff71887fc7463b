// The maintenance jobs on a dictionary of 30,000 entries and 3,000 readings,
// each beside the row-by-row way in the same run, on the local file and on
// PostgreSQL. Each measurement works on its own copy of the dictionary.
//
// The row-by-row way takes minutes at full size, so it walks a sample of the
// rows (its first readings or entries) and its time and statement count are
// scaled up by the table's size over the sample's: its cost is one lookup (and
// one save) per row walked, which grows linearly with the rows.
//
// Counters: ratio = one-pass time / row-by-row time (estimated for the whole
// table); statements = what the one-pass job ran; perrow_statements and
// perrow_seconds = the row-by-row way's, scaled; sample = rows it walked.

#include "maintenance/MaintenanceJobs.h"
#include "support/BenchDictionary.h"
#include "support/PerRowSqlJobs.h"
#include "support/TestDictionary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>

using namespace tessaly;

namespace {

// Where the dictionary lives: scripts/bench.sh gives both; otherwise one is
// generated here (with small recordings, which the jobs never read).
struct Source {
    QString sqliteFile;
    QString pgDatabase;
};

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

Source& source()
{
    static Source found = [] {
        Source s{qEnvironmentVariable("TESSALY_BENCH_SQLITE"), qEnvironmentVariable("TESSALY_BENCH_PG_DATABASE")};
        if (!s.sqliteFile.isEmpty())
            return s;
        bench::BenchDictionarySize size;
        size.recordingBytes = 200;
        const bench::BenchDictionary dictionary = bench::generateBenchDictionary(size);
        s.sqliteFile = scratch().filePath(QStringLiteral("bench.mdb"));
        bench::writeBenchDictionary(dictionary, s.sqliteFile.toStdString());
        if (test::TestServer::available()) {
            s.pgDatabase = QStringLiteral("tessaly_maintenance_bench");
            bench::writeBenchDictionaryToTestServer(dictionary, s.pgDatabase.toStdString());
        }
        return s;
    }();
    return found;
}

Database adminConnection()
{
    return Database::openRemote(test::TestServer::settings(QStringLiteral("postgres")), test::TestServer::address());
}

// A copy of the benchmark dictionary that is dropped with it.
class Copy {
public:
    explicit Copy(DatabaseKind kind) : kind_(kind)
    {
        if (kind == DatabaseKind::Local) {
            path_ = scratch().filePath(QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".mdb"));
            QFile::copy(source().sqliteFile, path_);
        } else {
            name_ = QStringLiteral("bench_") + QUuid::createUuid().toString(QUuid::Id128);
            adminConnection().execute(QStringLiteral("create database %1 template %2").arg(name_, source().pgDatabase));
        }
    }
    ~Copy()
    {
        if (kind_ == DatabaseKind::Local)
            QFile::remove(path_);
        else
            adminConnection().execute(QStringLiteral("drop database if exists %1 with (force)").arg(name_));
    }
    Database open() const
    {
        return kind_ == DatabaseKind::Local
            ? Database::openLocal(path_)
            : Database::openRemote(test::TestServer::settings(name_), test::TestServer::address());
    }

private:
    DatabaseKind kind_;
    QString path_;
    QString name_;
};

struct Job {
    const char* name;
    std::function<void(Database&)> onePass;
    std::function<void(Database&, qint64 limit)> perRow;
    const char* table; // whose rows the row-by-row way walks
    qint64 sample;     // how many of them
};

const std::vector<Job>& jobs()
{
    static const std::vector<Job> all{
        {"FillListsByReading", [](Database& d) { runListJob(d, ListJob::FromReadings, {}); },
         [](Database& d, qint64 n) { perrowsql::fillListsFromReadings(d, n); }, "zidian2", 300},
        {"FillListsByMeaning", [](Database& d) { runListJob(d, ListJob::FromMeanings, {}); },
         [](Database& d, qint64 n) { perrowsql::fillListsFromMeanings(d, n); }, "zidian2", 60},
        {"ClearLists", [](Database& d) { runListJob(d, ListJob::Clear, {}); },
         [](Database& d, qint64 n) { perrowsql::clearLists(d, n); }, "zidian2", 300},
        {"AddPolyphones", [](Database& d) { runPolyphoneCompletion(d, {}); },
         [](Database& d, qint64 n) { perrowsql::completePolyphones(d, n); }, "zidian1", 3000},
        {"RemoveDuplicates", [](Database& d) { deleteDuplicates(d, findDuplicateEntries(d), {}); },
         [](Database& d, qint64 n) { perrowsql::removeDuplicates(d, true, n); }, "zidian1", 3000},
    };
    return all;
}

struct Timed {
    double seconds = 0;
    qint64 statements = 0;
};

template <typename Work>
Timed timed(DatabaseKind kind, Work work)
{
    const Copy copy(kind);
    Database database = copy.open();
    QElapsedTimer timer;
    const qint64 before = database.statementCount();
    timer.start();
    work(database);
    return {double(timer.nsecsElapsed()) / 1e9, database.statementCount() - before};
}

void runJob(benchmark::State& state, DatabaseKind kind, const Job& job)
{
    for (auto _ : state) {
        const Timed onePass = timed(kind, job.onePass);
        qint64 rows = 0;
        const Timed sample = timed(kind, [&](Database& database) {
            rows = database.scalar(QStringLiteral("select count(*) from %1").arg(QLatin1String(job.table))).toLongLong();
            job.perRow(database, job.sample);
        });
        const double scale = double(rows) / double(std::min(rows, job.sample));
        state.SetIterationTime(onePass.seconds);
        state.counters["statements"] = double(onePass.statements);
        state.counters["perrow_seconds"] = sample.seconds * scale;
        state.counters["perrow_statements"] = double(sample.statements - 1) * scale;
        state.counters["sample"] = double(std::min(rows, job.sample));
        state.counters["ratio"] = onePass.seconds / (sample.seconds * scale);
    }
}

void registerJobs(DatabaseKind kind, const char* kindName)
{
    for (const Job& job : jobs()) {
        benchmark::RegisterBenchmark((std::string("BM_") + job.name + "/" + kindName).c_str(),
                                     [kind, &job](benchmark::State& state) { runJob(state, kind, job); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerJobs(DatabaseKind::Local, "Local");
    if (test::TestServer::available() && !source().pgDatabase.isEmpty())
        registerJobs(DatabaseKind::Remote, "Remote");
    else
        std::fprintf(stderr, "PostgreSQL benchmarks skipped: TESSALY_TEST_PG_PORT is not set\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
