// Importing a Rime lexicon of realistic size (30,000 character lines, 60,000
// words) into an empty local dictionary, beside the same rows inserted with
// prepared statements straight through the SQLite C API in one transaction.
// The counter `ratio` is the import's time over that baseline's.

#include "DirectSqlite.h"
#include "editing/RimeImport.h"
#include "editing/RimeImportPlan.h"
#include "storage/Database.h"
#include "storage/Schema.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <random>

using namespace tessaly;

namespace {

// Times importRime on a generated Rime lexicon, importing into a fresh local dictionary on each
// iteration. It compares that time with a baseline that inserts the rows planRimeImport yields for
// the same lexicon straight through SQLite. The lexicon is built and parsed once. Each iteration
// creates its empty file while timing is paused, so every import starts from an empty dictionary.
// The ratio divides the mean import time by the single baseline run, and rows reports the rows
// added by the last import.
constexpr int kCharacters = 10000;
constexpr int kCharacterLines = 30000;
constexpr int kWords = 60000;

// Indexes stay below kCharacters, so no character repeats here.
QString characterAt(int index) { return QString::fromStdU32String(std::u32string(1, char32_t(U'一' + index))); }

// Each character has three readings of weights in percent; words take one of
// them per character, so about two in three give a rule.
QString readingOf(int character, int which) { return QStringLiteral("s%1x%2").arg(character % 1500).arg(which) + QString::number(1 + (character + which) % 6); }

struct Lexicon {
    RimeDictionary characters;
    RimeDictionary words;
};

const Lexicon& lexicon()
{
    static const Lexicon generated = [] {
        // A fixed seed gives every run the same lexicon.
        std::mt19937 random(7);
        QByteArray chars("---\nname: bench.chars\n...\n");
        for (int line = 0; line < kCharacterLines; ++line) {
            // Three lines per character, one per reading, so 30,000 lines cover the 10,000
            // characters.
            const int character = line / 3;
            chars += (characterAt(character) + u'\t' + readingOf(character, line % 3) + u'\t'
                      + QString::number(random() % 10) + u'%' + u'\n').toUtf8();
        }
        QByteArray words("---\nname: bench.words\n...\n");
        for (int word = 0; word < kWords; ++word) {
            // Words are 2 to 5 characters long.
            const int length = 2 + int(random() % 4);
            QString text;
            QStringList code;
            for (int i = 0; i < length; ++i) {
                const int character = int(random() % kCharacters);
                text += characterAt(character);
                code << readingOf(character, int(random() % 3));
            }
            words += (text + u'\t' + code.join(u' ') + u'\n').toUtf8();
        }
        return Lexicon{parseRimeDictionary(chars, QStringLiteral("chars")),
                       parseRimeDictionary(words, QStringLiteral("words"))};
    }();
    return generated;
}

QString emptyDictionary(const QTemporaryDir& folder, int run)
{
    const QString path = folder.filePath(QStringLiteral("import%1.mdb").arg(run));
    Database database = Database::createLocal(path);
    createDictionary(database);
    return path;
}

// The same rows through the C API: one transaction, one prepared statement per table.
double baselineSeconds(const QTemporaryDir& folder)
{
    // The plan is built before the clock starts, so the baseline times only opening the file and
    // inserting the rows.
    const RimeImportPlan plan = planRimeImport(lexicon().characters, lexicon().words, {});
    // Run -1 names the file "import-1.mdb", apart from the iteration files, which start at 0.
    const QString path = emptyDictionary(folder, -1);
    const auto start = std::chrono::steady_clock::now();
    bench::SqliteFile file = bench::SqliteFile::open(path.toStdString());
    file.exec("begin");
    bench::SqliteStatement reading = file.prepare("insert into zidian2 (yin) values (?)");
    for (const QString& text : plan.readings)
        reading.bind(1, text.toStdString()).run();
    bench::SqliteStatement entry = file.prepare("insert into zidian1 (xin, pinyin, yx) values (?, ?, ?)");
    for (const PlannedEntry& row : plan.entries)
        entry.bind(1, row.character.toStdString()).bind(2, row.reading.toStdString()).bind(3, std::int64_t(row.priority)).run();
    bench::SqliteStatement rule = file.prepare("insert into zidian3 (xin, ci, yin) values (?, ?, ?)");
    for (const PlannedPhraseRule& row : plan.phraseRules)
        rule.bind(1, row.character.toStdString()).bind(2, row.phrase.toStdString()).bind(3, row.reading.toStdString()).run();
    file.exec("commit");
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_ImportRimeLocal(benchmark::State& state)
{
    const QTemporaryDir folder;
    const double baseline = baselineSeconds(folder);
    int run = 0;
    double total = 0;
    RimeImportReport report;
    for (auto _ : state) {
        state.PauseTiming();
        // Creating and opening the empty dictionary stay out of the library's timing.
        Database database = Database::openLocal(emptyDictionary(folder, run++));
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        report = importRime(database, lexicon().characters, QStringLiteral("chars"), lexicon().words,
                            QStringLiteral("words"));
        // The ratio uses this steady_clock sum, which covers only the importRime call itself.
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    // run equals the number of iterations, three here.
    state.counters["ratio"] = total / run / baseline;
    state.counters["baseline_ms"] = baseline * 1000;
    state.counters["rows"] = double(report.entriesAdded + report.readingsAdded + report.phraseRulesAdded);
}
BENCHMARK(BM_ImportRimeLocal)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
