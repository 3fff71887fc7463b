// How well the sentence reader agrees with a real word dictionary once it is
// imported: Debian's Cantonese lexicon (rime-data-jyut6ping3) goes into an
// empty local dictionary, after Unicode's Han database when it is installed,
// as scripts/start-from-rime.sh does; then every word of 2 to 6 characters it
// holds is read on its own, as `tessaly-cli read` reads a text (normalised,
// put in the dictionary's script, a reading chosen per character), and its
// readings compared with the word's. Words that repeat a character are
// counted apart: a rule stands only at a character's first place in its
// phrase. The time measured is the lexicon's import.

#include "audio/ReadingChoice.h"
#include "audio/SentenceNormaliser.h"
#include "base/Text.h"
#include "editing/HanDatabase.h"
#include "editing/RimeImport.h"
#include "editing/RimeImportPlan.h"
#include "storage/Database.h"
#include "storage/PhraseRuleTable.h"
#include "support/TestDictionary.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>

using namespace tessaly;

namespace {

QString rimeFolder() { return qEnvironmentVariable("TESSALY_RIME_DATA", QStringLiteral("/usr/share/rime-data")); }
const QString kHanFolder = QStringLiteral("/usr/share/unicode");

struct Lexicon {
    RimeDictionary characters;
    RimeDictionary words;
};

const std::optional<Lexicon>& lexicon()
{
    static const std::optional<Lexicon> read = []() -> std::optional<Lexicon> {
        const QDir folder(rimeFolder());
        const QString characters = folder.filePath(QStringLiteral("jyut6ping3.chars.dict.yaml"));
        const QString words = folder.filePath(QStringLiteral("jyut6ping3.words.dict.yaml"));
        if (!QFile::exists(characters) || !QFile::exists(words))
            return std::nullopt;
        return Lexicon{readRimeDictionary(characters), readRimeDictionary(words)};
    }();
    return read;
}

struct Agreement {
    qint64 words = 0; // without a repeated character
    qint64 agreeing = 0;
    qint64 repeating = 0;
    qint64 repeatingAgreeing = 0;
};

// Reads every word as the read command does (in the dictionary's script,
// then per character its preferred reading or the last fitting rule). The
// sources are loaded once for all the words' characters: what is loaded for
// a character does not depend on the text around it.
Agreement agreement(Database& database, const RimeDictionary& words)
{
    const std::optional<Script> script = dictionaryScript(database, std::nullopt);
    const std::vector<const RimeEntry*> lines = wordLines(words);
    QStringList converted;
    QSet<QString> characters;
    for (const RimeEntry* word : lines) {
        converted << inDictionaryScript(normaliseSentence(word->text), script);
        for (const QString& character : distinctCharacters(converted.last()))
            characters.insert(character);
    }
    const QStringList all(characters.begin(), characters.end());
    const ReadingSources sources{loadPreferredReadings(database, all), loadPhraseRules(database, all)};
    Agreement counted;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QStringList keys = keysOf(chooseReadings(converted[qsizetype(i)], sources));
        bool agrees = keys.size() == lines[i]->syllables.size();
        for (qsizetype k = 0; agrees && k < keys.size(); ++k)
            agrees = asciiFolded(keys[k]) == asciiFolded(lines[i]->syllables[k]);
        const bool repeats = distinctCharacters(lines[i]->text).size() < characterCount(lines[i]->text);
        (repeats ? counted.repeating : counted.words) += 1;
        (repeats ? counted.repeatingAgreeing : counted.agreeing) += agrees ? 1 : 0;
    }
    return counted;
}

void BM_RimeLexiconReadings(benchmark::State& state)
{
    if (!lexicon()) {
        state.SkipWithError(("no jyut6ping3 lexicon in " + rimeFolder().toStdString()
                             + " (package rime-data-jyut6ping3)").c_str());
        return;
    }
    const bool withHan = QFile::exists(QDir(kHanFolder).filePath(QStringLiteral("Unihan_Variants.txt.bz2")))
                         || QFile::exists(QDir(kHanFolder).filePath(QStringLiteral("Unihan_Variants.txt")));
    const std::optional<HanDatabase> han = withHan ? std::optional(readHanDatabase(kHanFolder)) : std::nullopt;
    Agreement counted;
    double seconds = 0;
    qint64 rules = 0;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        test::TestDictionary dictionary(DatabaseKind::Local);
        Database database = dictionary.open();
        if (han)
            importHanDatabase(database, *han);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        importRime(database, lexicon()->characters, QStringLiteral("chars"), lexicon()->words, QStringLiteral("words"));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        rules = qint64(PhraseRuleTable(database).all().size());
        counted = agreement(database, lexicon()->words);
        state.ResumeTiming();
    }
    state.counters["import_s"] = seconds / runs;
    state.counters["rules"] = double(rules);
    state.counters["words"] = double(counted.words);
    state.counters["agree_pct"] = counted.words ? 100.0 * double(counted.agreeing) / double(counted.words) : 0;
    // Counts beside the shares, which the results table rounds to three digits.
    state.counters["words_read_otherwise"] = double(counted.words - counted.agreeing);
    state.counters["repeating_words"] = double(counted.repeating);
    state.counters["repeating_read_otherwise"] = double(counted.repeating - counted.repeatingAgreeing);
    state.counters["repeating_agree_pct"] =
        counted.repeating ? 100.0 * double(counted.repeatingAgreeing) / double(counted.repeating) : 0;
    state.counters["han_variants"] = han ? 1 : 0;
}
BENCHMARK(BM_RimeLexiconReadings)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
