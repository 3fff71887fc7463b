// Loading the readings and recordings of a passage: the statements run per
// sentence must stay the same for 50 and for 200 characters, on the local file
// and on PostgreSQL (from TESSALY_TEST_PG_*; skipped when that is not set).

#include "audio/ReadingChoice.h"
#include "support/Fixtures.h"
#include "support/TestDictionary.h"

#include <QCoreApplication>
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
            test::addEntry(database, character, key, reading, none, none, none, none);
            test::addRecording(database, key, recording);
        }
        if (i % 5 == 0)
            test::addPhraseRule(database, character, character + characterAt(i + 1), QStringLiteral("r%1x1").arg(i));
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

// A dictionary of the kind, filled as above once per run.
std::unique_ptr<test::TestDictionary> filledDictionary(DatabaseKind kind)
{
    auto dictionary = std::make_unique<test::TestDictionary>(kind);
    Database database = dictionary->open();
    fillDictionary(database);
    return dictionary;
}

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
    static const auto dictionary = filledDictionary(DatabaseKind::Local);
    Database database = dictionary->open();
    loadSentence(state, database);
}

void BM_LoadSentenceRemote(benchmark::State& state)
{
    static const auto dictionary = filledDictionary(DatabaseKind::Remote);
    Database database = dictionary->open();
    loadSentence(state, database);
}

} // namespace

BENCHMARK(BM_LoadSentenceLocal)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (test::TestServer::available())
        benchmark::RegisterBenchmark("BM_LoadSentenceRemote", BM_LoadSentenceRemote)
            ->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);
    else
        std::fprintf(stderr, "PostgreSQL benchmarks skipped: TESSALY_TEST_PG_PORT is not set\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
