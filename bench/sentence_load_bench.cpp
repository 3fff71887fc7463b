// Loading the readings and recordings of a passage: the statements run per
// sentence must stay the same for 50 and for 200 characters, on the local file
// and on PostgreSQL (from TESSALY_TEST_PG_*; skipped when that is not set).

#include "audio/ReadingChoice.h"
#include "storage/Schema.h"
#include "storage/Statements.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QUuid>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

using namespace tessaly;

namespace {

constexpr int kDictionaryCharacters = 400;
const char32_t kFirstCharacter = U'一';

QString characterAt(int index) { return QString::fromStdU32String(std::u32string(1, char32_t(kFirstCharacter + index))); }

// Two readings per character, a phrase rule for every fifth and a recording per reading.
void fillDictionary(Database& database)
{
    const QVariant none{QMetaType::fromType<QString>()};
    const QByteArray recording(16000, 'x');
    for (int i = 0; i < kDictionaryCharacters; ++i) {
        const QString character = characterAt(i);
        for (int reading = 1; reading <= 2; ++reading) {
            const QString key = QStringLiteral("r%1x%2").arg(i).arg(reading);
            database.insert(QLatin1String(sql::kInsertEntry), {character, key, reading, none, none, none, none});
            database.insert(QLatin1String(sql::kInsertRecording), {key, recording});
        }
        if (i % 5 == 0)
            database.insert(QLatin1String(sql::kInsertPhraseRule),
                            {character, character + characterAt(i + 1), QStringLiteral("r%1x1").arg(i)});
    }
}

// A passage of `length` characters with repeats, as running text has.
QString passage(int length)
{
    QString text;
    for (int i = 0; i < length; ++i)
        text += characterAt((i * 7) % (kDictionaryCharacters / 2) + (i % 3));
    return text;
}

class LocalDictionary {
public:
    LocalDictionary()
    {
        Database database = Database::createLocal(path());
        createDictionary(database);
        fillDictionary(database);
    }
    Database open() const { return Database::openLocal(path()); }

private:
    QString path() const { return QDir(dir_.path()).filePath(QStringLiteral("zidian.mdb")); }
    QTemporaryDir dir_;
};

class RemoteDictionary {
public:
    static bool available() { return !qEnvironmentVariableIsEmpty("TESSALY_TEST_PG_PORT"); }

    RemoteDictionary() : name_(QStringLiteral("tessaly_bench_") + QUuid::createUuid().toString(QUuid::Id128).left(16))
    {
        Database admin = Database::openRemote(settings(QStringLiteral("postgres")), address());
        admin.execute(QStringLiteral("create database %1 encoding 'UTF8' template template0").arg(name_));
        Database database = open();
        createDictionary(database);
        fillDictionary(database);
    }
    ~RemoteDictionary()
    {
        try {
            Database admin = Database::openRemote(settings(QStringLiteral("postgres")), address());
            admin.execute(QStringLiteral("drop database if exists %1 with (force)").arg(name_));
        } catch (const DatabaseError&) {
            // The throwaway server takes it along.
        }
    }
    Database open() const { return Database::openRemote(settings(name_), address()); }

private:
    static RemoteSettings settings(const QString& database)
    {
        RemoteSettings settings;
        settings.defaultHost = qEnvironmentVariable("TESSALY_TEST_PG_HOST", QStringLiteral("127.0.0.1"));
        settings.defaultPort = qEnvironmentVariable("TESSALY_TEST_PG_PORT").toInt();
        settings.user = qEnvironmentVariable("TESSALY_TEST_PG_USER", QStringLiteral("postgres"));
        settings.password = qEnvironmentVariable("TESSALY_TEST_PG_PASSWORD");
        settings.database = database;
        return settings;
    }
    static QString address() { return settings(QString()).defaultAddress(); }

    QString name_;
};

// What the reader loads for one sentence: the readings, then their recordings.
void loadSentence(benchmark::State& state, Database& database)
{
    const QString text = passage(int(state.range(0)));
    qint64 statements = 0;
    for (auto _ : state) {
        const qint64 before = database.statementCount();
        const QList<ChosenReading> chosen = chooseReadings(database, text);
        QStringList keys;
        for (const ChosenReading& reading : chosen)
            keys << reading.key;
        benchmark::DoNotOptimize(loadRecordings(database, keys));
        statements = database.statementCount() - before;
    }
    state.counters["statements_per_sentence"] = double(statements);
    state.counters["characters"] = double(text.size());
}

void BM_LoadSentenceLocal(benchmark::State& state)
{
    static const auto dictionary = std::make_unique<LocalDictionary>();
    Database database = dictionary->open();
    loadSentence(state, database);
}

void BM_LoadSentenceRemote(benchmark::State& state)
{
    static const auto dictionary = std::make_unique<RemoteDictionary>();
    Database database = dictionary->open();
    loadSentence(state, database);
}

} // namespace

BENCHMARK(BM_LoadSentenceLocal)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (RemoteDictionary::available())
        benchmark::RegisterBenchmark("BM_LoadSentenceRemote", BM_LoadSentenceRemote)
            ->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
    else
        std::fprintf(stderr, "PostgreSQL benchmarks skipped: TESSALY_TEST_PG_PORT is not set\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
