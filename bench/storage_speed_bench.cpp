// The program's own storage beside the same rows read directly through the
// SQLite C API and libpq, in the same run: each benchmark times both in turn,
// reports the program's time and the counter `ratio` (its time over the
// direct one's). The dictionary is the one of TESSALY_BENCH_SQLITE and
// TESSALY_BENCH_PG_DATABASE (scripts/bench.sh); without them a smaller one is
// generated here. PostgreSQL cases need the test server (TESSALY_TEST_PG_*).

#include "BenchDictionary.h"
#include "DirectPostgres.h"
#include "DirectSqlite.h"

#include "audio/PlayRecording.h"
#include "audio/ReadingChoice.h"
#include "lookup/CharacterLookup.h"
#include "platform/DataFolder.h"
#include "platform/SoundOutput.h"
#include "storage/Database.h"
#include "storage/StatementMarks.h"
#include "storage/LikePattern.h"
#include "storage/Statements.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unistd.h>
#include <variant>

using namespace tessaly;
using namespace tessaly::bench;

namespace {

using Clock = std::chrono::steady_clock;

// One scratch folder for the whole run, holding the generated SQLite file and the playback clips;
// it is removed when the static is destroyed at exit.
QTemporaryDir& scratch()
{
    static QTemporaryDir folder;
    return folder;
}

// Unset and set-to-empty both give an empty string, so callers treat them alike.
std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A small dictionary when no prepared one is named.
const BenchDictionary& generated()
{
    // Built on first call only, and shared by the SQLite and PostgreSQL sides so both hold the
    // same rows; when both databases are named it is never built.
    static const BenchDictionary dictionary = generateBenchDictionary({5000, 500, 1000, 30000, 1});
    return dictionary;
}

const std::string& sqlitePath()
{
    // Resolved once: a named file is used as given, otherwise the generated dictionary is written
    // to bench.mdb in the scratch folder.
    static const std::string path = [] {
        std::string named = environment("TESSALY_BENCH_SQLITE");
        if (!named.empty())
            return named;
        const std::string own = scratch().filePath(QStringLiteral("bench.mdb")).toStdString();
        writeBenchDictionary(generated(), own);
        return own;
    }();
    return path;
}

// Copies the Latin-1 statement text byte for byte, the form that Direct::rows uses as its cache
// key.
std::string text(QLatin1String statement) { return std::string(statement.data(), std::size_t(statement.size())); }

// True when no database is named, meaning this run creates its own and main drops it at the end.
bool ownPostgresDatabase() { return environment("TESSALY_BENCH_PG_DATABASE").empty(); }

const std::string& postgresDatabase()
{
    static const std::string name = [] {
        std::string named = environment("TESSALY_BENCH_PG_DATABASE");
        if (!named.empty())
            return named;
        // The process id in the name keeps runs on the same server from writing into each other's
        // database.
        const std::string own = "tessaly_speed_" + std::to_string(getpid());
        writeBenchDictionaryToTestServer(generated(), own);
        return own;
    }();
    return name;
}

// The direct side: one connection of either kind, its statements prepared once.
class Direct {
public:
    // Opens one connection of the given kind; the remote side connects to postgresDatabase(),
    // which creates and fills that database on first use.
    explicit Direct(DatabaseKind kind)
    {
        if (kind == DatabaseKind::Local)
            connection_ = std::make_unique<SqliteFile>(SqliteFile::open(sqlitePath()));
        else
            connection_ = std::make_unique<PgConnection>(
                PgConnection::connect(PgConnection::testServerConninfo(postgresDatabase())));
    }

    // Runs `sql` ("?" placeholders) with text parameters; each value of each row goes to `visit`.
    void rows(const std::string& sql, const std::vector<std::string>& params,
              const std::function<void(int column, std::string_view value)>& visit)
    {
        // SQLite path: a statement is prepared the first time its text is seen and cached under
        // that text, so later calls only bind, step and reset.
        if (auto* file = std::get_if<std::unique_ptr<SqliteFile>>(&connection_)) {
            auto found = sqliteStatements_.find(sql);
            if (found == sqliteStatements_.end())
                found = sqliteStatements_.emplace(sql, (*file)->prepare(forFile(sql))).first;
            SqliteStatement& statement = found->second;
            for (std::size_t i = 0; i < params.size(); ++i)
                statement.bind(int(i + 1), params[i]);
            while (statement.step()) {
                for (int column = 0; column < statement.columnCount(); ++column) {
                    if (statement.isNull(column))
                        continue;
                    // Every non-null column is read as raw bytes whatever its type, so text and
                    // blob values reach `visit` alike.
                    const auto blob = statement.blob(column);
                    visit(column, {reinterpret_cast<const char*>(blob.data()), blob.size()});
                }
            }
            // Reset after the last row so the cached statement can run again on the next call.
            statement.reset();
            return;
        }
        PgConnection& server = *std::get<std::unique_ptr<PgConnection>>(connection_);
        auto name = pgStatements_.find(sql);
        if (name == pgStatements_.end()) {
            // Server path: each new text gets the name s0, s1, … from the cache size, is prepared
            // once on the connection and is then run by that name.
            const std::string id = "s" + std::to_string(pgStatements_.size());
            server.prepare(id, forServer(sql));
            name = pgStatements_.emplace(sql, id).first;
        }
        std::vector<std::string_view> values(params.begin(), params.end());
        const PgResult result = server.execPrepared(name->second, values, true);
        // Values are handed over row by row, skipping nulls as the SQLite path does.
        for (int row = 0; row < result.rows(); ++row) {
            for (int column = 0; column < result.columns(); ++column) {
                if (!result.isNull(row, column))
                    visit(column, result.value(row, column));
            }
        }
    }

private:
    // Key comparisons and "?" placeholders written as each database runs them (StatementMarks.h).
    static std::string forFile(const std::string& sql)
    {
        // The statement helpers work on QString, hence the round trip through it.
        return statementTextForFile(QString::fromStdString(sql)).toStdString();
    }
    static std::string forServer(const std::string& sql)
    {
        return statementTextForServer(QString::fromStdString(sql)).toStdString();
    }

    // Holds exactly one connection; rows() tests for the SQLite one with get_if, so the std::get
    // below is reached only when the constructor made a PgConnection.
    std::variant<std::unique_ptr<SqliteFile>, std::unique_ptr<PgConnection>> connection_;
    // Keyed by the unconverted statement text; pgStatements_ maps the same key to the name the
    // server knows the statement by.
    std::map<std::string, SqliteStatement> sqliteStatements_;
    std::map<std::string, std::string> pgStatements_;
};

// The program's side of the same database: the local kind opens the same file Direct uses, the
// remote kind the same test-server database.
Database openProgram(DatabaseKind kind)
{
    if (kind == DatabaseKind::Local)
        return Database::openLocal(QString::fromStdString(sqlitePath()));
    RemoteSettings settings;
    settings.database = QString::fromStdString(postgresDatabase());
    settings.user = QString::fromStdString(environment("TESSALY_TEST_PG_USER").empty()
                                               ? std::string("postgres")
                                               : environment("TESSALY_TEST_PG_USER"));
    settings.password = QString::fromStdString(environment("TESSALY_TEST_PG_PASSWORD"));
    const std::string host = environment("TESSALY_TEST_PG_HOST").empty() ? "127.0.0.1" : environment("TESSALY_TEST_PG_HOST");
    return Database::openRemote(settings, QString::fromStdString(host + "," + environment("TESSALY_TEST_PG_PORT")));
}

// Texts of one column of a table, every `step`th row, read directly.
std::vector<std::string> sample(Direct& direct, const std::string& sql)
{
    std::vector<std::string> values;
    // Every non-null value of every column is collected; the callers select one column and pick
    // every nth row with id % n.
    direct.rows(sql, {}, [&](int, std::string_view value) { values.emplace_back(value); });
    // Throwing here means the round % size indexing in the benchmarks never divides by zero.
    if (values.empty())
        throw std::runtime_error("the benchmark dictionary is empty");
    return values;
}

// Times the program's `work` and the direct `baseline` in turn, every round.
void sideBySide(benchmark::State& state, const std::function<void(std::size_t round)>& work,
                const std::function<void(std::size_t round)>& baseline)
{
    // Each round runs the program first, then the direct side, both on the steady clock; only the
    // program's share goes to SetIterationTime, so the reported time is the program's.
    double program = 0;
    double direct = 0;
    std::size_t round = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        work(round);
        const auto middle = Clock::now();
        baseline(round);
        const auto end = Clock::now();
        const double seconds = std::chrono::duration<double>(middle - start).count();
        program += seconds;
        direct += std::chrono::duration<double>(end - middle).count();
        state.SetIterationTime(seconds);
        ++round;
    }
    // Totals over all rounds: 0.03 s of program against 0.02 s of direct reading gives 1.5;
    // direct_us is the mean direct time per round in microseconds; both are 0 when nothing ran.
    state.counters["ratio"] = direct > 0 ? program / direct : 0;
    state.counters["direct_us"] = round ? direct / double(round) * 1e6 : 0;
}

// The first argument set by registerAll: 0 selects the local file, any other value the server.
DatabaseKind kindOf(const benchmark::State& state) { return state.range(0) == 0 ? DatabaseKind::Local : DatabaseKind::Remote; }

// Passing each value to DoNotOptimize keeps the compiler from dropping the direct side's reads.
void consume(int, std::string_view value) { benchmark::DoNotOptimize(value.data()); }

// The lookup's two statements, read directly.
void lookUpDirectly(Direct& direct, const std::string& character)
{
    // The same statement texts the program uses, so both sides run identical SQL.
    direct.rows(text(sql::kEntriesOfCharacter), {character}, consume);
    direct.rows(text(sql::kLookupPhrasesOfCharacter), {character}, consume);
}

void BM_Lookup(benchmark::State& state)
{
    const DatabaseKind kind = kindOf(state);
    Direct direct(kind);
    Database database = openProgram(kind);
    // Every 37th row's character; the rounds cycle through them by round % size.
    const std::vector<std::string> characters = sample(direct, "select xin from zidian1 where id % 37 = 0");
    sideBySide(
        state,
        [&](std::size_t round) {
            benchmark::DoNotOptimize(lookUpCharacter(database, QString::fromStdString(characters[round % characters.size()])));
        },
        [&](std::size_t round) {
            lookUpDirectly(direct, characters[round % characters.size()]);
        });
}

// The connection opened for the lookup, as on a first use.
void BM_LookupFirstUse(benchmark::State& state)
{
    // Both sides connect inside the timed round, so each round pays for a new connection and
    // starts with empty statement caches; the sampler stays outside the timing.
    const DatabaseKind kind = kindOf(state);
    Direct sampler(kind);
    const std::vector<std::string> characters = sample(sampler, "select xin from zidian1 where id % 37 = 0");
    sideBySide(
        state,
        [&](std::size_t round) {
            Database database = openProgram(kind);
            benchmark::DoNotOptimize(lookUpCharacter(database, QString::fromStdString(characters[round % characters.size()])));
        },
        [&](std::size_t round) {
            Direct direct(kind);
            lookUpDirectly(direct, characters[round % characters.size()]);
        });
}

// The readings of a sentence of state.range(1) characters: the program chooses
// them; the direct side runs the same two statements and reads their rows.
void BM_SentenceReadings(benchmark::State& state)
{
    const DatabaseKind kind = kindOf(state);
    Direct direct(kind);
    Database database = openProgram(kind);
    // Twenty sentences built once: sentence `first` takes characters at (first * 31 + i * 7) mod
    // the sample size, so first 1, i 2 takes index 45.
    const std::vector<std::string> characters = sample(direct, "select xin from zidian1 where id % 11 = 0");
    const int length = int(state.range(1));
    std::vector<QString> sentences;
    for (int first = 0; first < 20; ++first) {
        QString sentence;
        for (int i = 0; i < length; ++i)
            sentence += QString::fromStdString(characters[std::size_t(first * 31 + i * 7) % characters.size()]);
        sentences.push_back(sentence);
    }
    sideBySide(
        state,
        [&](std::size_t round) { benchmark::DoNotOptimize(chooseReadings(database, sentences[round % sentences.size()])); },
        [&](std::size_t round) {
            std::vector<std::string> params;
            std::string values;
            // One parameter and one copy of kSentenceLookupRow per distinct character, joined by
            // ", ", fill %1 in each statement; three distinct characters give three rows and three
            // parameters.
            for (const QString& character : distinctCharacters(sentences[round % sentences.size()])) {
                params.push_back(character.toStdString());
                values += values.empty() ? "" : ", ";
                values += text(sql::kSentenceLookupRow);
            }
            for (QLatin1String statement : {sql::kPreferredReadingsOfCharacters, sql::kPhraseRulesOfCharacters})
                direct.rows(QString(statement).arg(QString::fromStdString(values)).toStdString(), params, consume);
        });
    state.counters["characters"] = length;
}

// Reports playing without producing sound, so only the fetch and the file write are timed.
class SilentSound : public SoundOutput {
public:
    SoundStart playFile(const QString&) override { return SoundStart::Playing; }
    void stop() override {}
};

// A recording fetched and written to the scratch clip; directly: the blob read
// and written to a file with stdio.
void BM_PlaybackFetch(benchmark::State& state)
{
    const DatabaseKind kind = kindOf(state);
    Direct direct(kind);
    Database database = openProgram(kind);
    const std::vector<std::string> readings = sample(direct, "select yin from zidian2 where id % 7 = 0");
    const DataFolder folder(scratch().path());
    SilentSound sound;
    const std::string plain = scratch().filePath(QStringLiteral("plain.wav")).toStdString();
    sideBySide(
        state,
        [&](std::size_t round) {
            const auto bytes = fetchRecording(database, QString::fromStdString(readings[round % readings.size()]));
            // A reading without a recording is passed over; only a scratch clip that could not be
            // written stops the benchmark.
            if (bytes && playThroughScratchFile(folder, sound, *bytes) == PlaybackOutcome::ScratchFileNotWritten)
                throw std::runtime_error("the scratch clip could not be written");
        },
        [&](std::size_t round) {
            // Only column 3 of the row is written, overwriting plain.wav each round; a file that
            // cannot be opened is skipped without an error.
            direct.rows(text(sql::kFirstRowOfReading), {readings[round % readings.size()]},
                        [&](int column, std::string_view value) {
                            if (column != 3)
                                return;
                            if (FILE* file = std::fopen(plain.c_str(), "wb")) {
                                std::fwrite(value.data(), 1, value.size(), file);
                                std::fclose(file);
                            }
                        });
        });
}

// The reading names that start with a prefix.
void BM_PrefixSearch(benchmark::State& state)
{
    const DatabaseKind kind = kindOf(state);
    Direct direct(kind);
    Database database = openProgram(kind);
    // Every 13th reading name, cut to its first two bytes, since substr on std::string counts
    // bytes, not characters.
    std::vector<std::string> prefixes = sample(direct, "select yin from zidian2 where id % 13 = 0");
    for (std::string& prefix : prefixes)
        prefix = prefix.substr(0, 2);
    sideBySide(
        state,
        [&](std::size_t round) {
            QStringList names;
            // Both sides bind the same pattern from likePrefixPattern; the program collects the
            // names into a list, while the direct side only reads them.
            database.forEachRow(sql::kReadingNamesWithPrefix,
                                {likePrefixPattern(QString::fromStdString(prefixes[round % prefixes.size()]))},
                                [&names](const StatementRow& row) { names << row.value(0).toString(); });
            benchmark::DoNotOptimize(names);
        },
        [&](std::size_t round) {
            direct.rows(text(sql::kReadingNamesWithPrefix),
                        {likePrefixPattern(QString::fromStdString(prefixes[round % prefixes.size()])).toStdString()},
                        consume);
        });
}

// Registers the five benchmarks under the suffixed names with `kind` as first argument; the
// sentence benchmark also gets lengths 50 and 200 as its second, and all report manual time in
// microseconds.
void registerAll(int kind, const char* suffix)
{
    const std::string end = suffix;
    benchmark::RegisterBenchmark(("BM_Lookup" + end).c_str(), BM_Lookup)->Arg(kind)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_LookupFirstUse" + end).c_str(), BM_LookupFirstUse)->Arg(kind)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_SentenceReadings" + end).c_str(), BM_SentenceReadings)
        ->Args({kind, 50})->Args({kind, 200})->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_PlaybackFetch" + end).c_str(), BM_PlaybackFetch)->Arg(kind)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark(("BM_PrefixSearch" + end).c_str(), BM_PrefixSearch)->Arg(kind)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll(0, "Sqlite");
    // The PostgreSQL cases are registered only when the test server is configured.
    const bool server = PgConnection::testServerAvailable();
    if (server)
        registerAll(1, "Postgres");
    else
        std::fprintf(stderr, "PostgreSQL benchmarks skipped: TESSALY_TEST_PG_PORT is not set\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Drops only a database this run generated, never a named one; WITH (FORCE) ends sessions
    // still connected to it so the drop does not fail on them.
    if (server && ownPostgresDatabase()) {
        PgConnection admin = PgConnection::connect(PgConnection::testServerConninfo("postgres"));
        admin.exec("drop database if exists " + admin.quotedIdentifier(postgresDatabase()) + " with (force)");
    }
    return 0;
}
