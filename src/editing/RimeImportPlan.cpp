#include "editing/RimeImportPlan.h"

#include "audio/ReadingChoice.h"
#include "base/Text.h"

#include <QSet>
#include <limits>
#include <string>

namespace tessaly {

namespace {

using Key = QPair<QString, QString>;

// Keys as the databases compare them (asciiFolded).
Key foldedKey(const QString& first, const QString& second) { return {asciiFolded(first), asciiFolded(second)}; }

// A line without a weight ranks above every weighted one.
double rank(const RimeEntry& entry)
{
    return entry.weight.value_or(std::numeric_limits<double>::infinity());
}

// The index in `entries` of each text's first line with the highest weight, by folded text.
QHash<QString, std::size_t> bestLines(const std::vector<const RimeEntry*>& entries)
{
    QHash<QString, std::size_t> best;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const auto found = best.constFind(asciiFolded(entries[i]->text));
        if (found == best.cend())
            best.insert(asciiFolded(entries[i]->text), i);
        else if (rank(*entries[i]) > rank(*entries[*found]))
            best[asciiFolded(entries[i]->text)] = i;
    }
    return best;
}

class Planner {
public:
    explicit Planner(const ExistingRows& existing)
    {
        for (const auto& [character, reading] : existing.entries)
            entries_.insert(foldedKey(character, reading));
        for (auto it = existing.commonReadings.cbegin(); it != existing.commonReadings.cend(); ++it)
            commonReadings_.insert(asciiFolded(it.key()), it.value());
        for (const QString& reading : existing.readings)
            readings_.insert(asciiFolded(reading));
        for (const auto& [character, phrase] : existing.phraseRules)
            phraseRules_.insert(foldedKey(character, phrase));
    }

    void addCharacters(const RimeDictionary& dictionary)
    {
        std::vector<const RimeEntry*> accepted;
        for (const RimeEntry& entry : dictionary.entries) {
            if (characterCount(entry.text) == 1 && entry.syllables.size() == 1)
                accepted.push_back(&entry);
            else
                ++plan_.skippedCharacterLines;
        }
        QHash<QString, QString> bestReadings;
        const QHash<QString, std::size_t> best = bestLines(accepted);
        for (auto it = best.cbegin(); it != best.cend(); ++it)
            bestReadings.insert(it.key(), asciiFolded(accepted[it.value()]->syllables.first()));

        // The common reading is decided before any row is planned, so that it
        // does not depend on which of the character's lines comes first.
        QSet<QString> newCommon;
        for (auto it = bestReadings.cbegin(); it != bestReadings.cend(); ++it) {
            if (!commonReadings_.contains(it.key()) && !entries_.contains({it.key(), it.value()}))
                newCommon.insert(it.key());
        }

        for (const RimeEntry* entry : accepted) {
            const QString& reading = entry->syllables.first();
            const QString character = asciiFolded(entry->text);
            addReading(reading);
            const Key key{character, asciiFolded(reading)};
            if (entries_.contains(key))
                continue;
            entries_.insert(key);
            const bool common = newCommon.contains(character) && bestReadings.value(character) == key.second;
            if (common)
                commonReadings_.insert(character, reading);
            plan_.entries.push_back({entry->text, reading, common ? 1 : 0, entry->line});
        }
    }

    void addWords(const RimeDictionary& dictionary)
    {
        std::vector<const RimeEntry*> accepted;
        for (const RimeEntry& entry : dictionary.entries) {
            const qsizetype length = characterCount(entry.text);
            if (length >= kShortestPhrase && length <= kLongestPhrase && entry.syllables.size() == length)
                accepted.push_back(&entry);
            else
                ++plan_.skippedWordLines;
        }
        const QHash<QString, std::size_t> best = bestLines(accepted);
        QSet<QString> done;
        for (const RimeEntry* entry : accepted) {
            const QString phrase = asciiFolded(entry->text);
            if (done.contains(phrase))
                continue;
            done.insert(phrase);
            addRulesOf(*accepted[best.value(phrase)]);
        }
    }

    RimeImportPlan take() { return std::move(plan_); }

private:
    void addReading(const QString& reading)
    {
        if (readings_.contains(asciiFolded(reading)))
            return;
        readings_.insert(asciiFolded(reading));
        plan_.readings << reading;
    }

    // A rule stands at the character's first place in its phrase, so later
    // places of the same character give none.
    void addRulesOf(const RimeEntry& word)
    {
        const std::u32string characters = word.text.toStdU32String();
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (characters.find(characters[i]) != i)
                continue;
            const QString character = QString::fromStdU32String(std::u32string(1, characters[i]));
            const QString& reading = word.syllables[qsizetype(i)];
            const auto common = commonReadings_.constFind(asciiFolded(character));
            if (common != commonReadings_.cend() && asciiFolded(*common) == asciiFolded(reading))
                continue;
            const Key key = foldedKey(character, word.text);
            if (phraseRules_.contains(key))
                continue;
            phraseRules_.insert(key);
            addReading(reading);
            plan_.phraseRules.push_back({character, word.text, reading});
        }
    }

    QSet<Key> entries_;
    QHash<QString, QString> commonReadings_;
    QSet<QString> readings_;
    QSet<Key> phraseRules_;
    RimeImportPlan plan_;
};

} // namespace

RimeImportPlan planRimeImport(const RimeDictionary& characters, const RimeDictionary& words,
                              const ExistingRows& existing)
{
    Planner planner(existing);
    planner.addCharacters(characters);
    planner.addWords(words);
    return planner.take();
}

} // namespace tessaly
