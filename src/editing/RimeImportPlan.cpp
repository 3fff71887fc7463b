#include "editing/RimeImportPlan.h"

#include "audio/ReadingChoice.h"
#include "audio/ScriptConversion.h"
#include "base/Text.h"

#include <QSet>
#include <algorithm>
#include <limits>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace tessaly {

namespace {

using Key = QPair<QString, QString>;

// Keys as the databases compare them (asciiFolded).
Key foldedKey(const QString& first, const QString& second) { return {asciiFolded(first), asciiFolded(second)}; }

QString characterOf(char32_t c) { return QString::fromStdU32String(std::u32string(1, c)); }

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

// A text the reader may meet and the readings of the word it stands for.
struct Form {
    QString text;
    std::u32string folded;  // as the databases compare it
    const QStringList* readings;
};

// A planned rule as the reader would find it: its place in id order and its reading (folded).
struct PlannedAt {
    std::size_t order;
    QString reading;
};

// The key of a rule among the planned ones: its character, then its phrase (both folded).
std::u32string ruleKey(char32_t character, std::u32string_view phrase)
{
    std::u32string key(1, character);
    key += phrase;
    return key;
}

class Planner {
public:
    explicit Planner(const ExistingRows& existing) : existing_(existing)
    {
        for (const auto& [character, reading] : existing.entries) {
            entries_.insert(foldedKey(character, reading));
            entryCharacters_.insert(asciiFolded(character));
        }
        for (auto it = existing.commonReadings.cbegin(); it != existing.commonReadings.cend(); ++it)
            commonReadings_.insert(asciiFolded(it.key()), it.value());
        for (const QString& reading : existing.readings)
            readings_.insert(asciiFolded(reading));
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
            entryCharacters_.insert(character);
            const bool common = newCommon.contains(character) && bestReadings.value(character) == key.second;
            if (common)
                commonReadings_.insert(character, reading);
            plan_.entries.push_back({entry->text, reading, common ? 1 : 0, entry->line});
        }
    }

    void addWords(const RimeDictionary& dictionary, std::optional<Script> scriptSetting)
    {
        const std::vector<const RimeEntry*> words = wordLines(dictionary, &plan_.skippedWordLines);
        const std::optional<Script> script = scriptSetting ? scriptSetting : scriptOfEntries();
        formsOf(words, script ? &ScriptConverter::to(*script) : nullptr);
        sortExistingRules();
        for (const Form& form : forms_)
            addRulesOf(form);
        keepRulesInOrder();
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

    // Told as the reader tells it once the planned entries are written after the existing ones.
    std::optional<Script> scriptOfEntries() const
    {
        QStringList first;
        for (const auto& entry : existing_.entries) {
            if (first.size() == kScriptSampleEntries)
                break;
            first << entry.first;
        }
        for (std::size_t i = 0; i < plan_.entries.size() && first.size() < kScriptSampleEntries; ++i)
            first << plan_.entries[i].character;
        return scriptOf(first);
    }

    // Every word, then the other forms the reader may meet it in, shortest
    // first and otherwise in the file's order. A text is the form of the
    // first word that gives it, a word of the file always its own.
    void formsOf(const std::vector<const RimeEntry*>& words, const ScriptConverter* converter)
    {
        QStringList texts;
        for (const RimeEntry* word : words)
            texts << word->text;
        const QStringList inScript = converter ? converter->convertEach(texts) : texts;

        // Each word's variant forms: one character replaced, wherever it stands.
        QHash<QString, QStringList> pairs = existing_.variants;
        const QHash<QString, QStringList> regional = regionalVariants(QStringList(entryCharacters_.cbegin(), entryCharacters_.cend()));
        for (auto it = regional.cbegin(); it != regional.cend(); ++it) {
            QStringList& known = pairs[it.key()];
            for (const QString& variant : it.value()) {
                if (!known.contains(variant))
                    known << variant;
            }
            known.sort(); // the rules' order must not depend on a hash's
        }
        QStringList variants;
        std::vector<std::size_t> variantOf;
        for (std::size_t i = 0; i < words.size(); ++i) {
            for (const QString& base : {texts[qsizetype(i)], inScript[qsizetype(i)]}) {
                const std::u32string characters = base.toStdU32String();
                for (std::size_t at = 0; at < characters.size(); ++at) {
                    if (characters.find(characters[at]) != at)
                        continue;
                    for (const QString& variant : pairs.value(characterOf(characters[at]))) {
                        const std::u32string other = variant.toStdU32String();
                        if (other.size() != 1 || !entryCharacters_.contains(asciiFolded(variant)))
                            continue;
                        std::u32string replaced = characters;
                        std::replace(replaced.begin(), replaced.end(), characters[at], other.front());
                        variants << QString::fromStdU32String(replaced);
                        variantOf.push_back(i);
                    }
                }
                if (inScript[qsizetype(i)] == texts[qsizetype(i)])
                    break;
            }
        }
        // A form the reader would convert on is one it never meets.
        const QStringList variantsInScript = converter ? converter->convertEach(variants) : variants;

        QSet<QString> taken;
        for (const QString& text : texts)
            taken.insert(asciiFolded(text));
        std::size_t nextVariant = 0;
        for (std::size_t i = 0; i < words.size(); ++i) {
            const auto add = [&](const QString& text) {
                forms_.push_back({text, asciiFolded(text).toStdU32String(), &words[i]->syllables});
            };
            const auto addOther = [&](const QString& text) {
                if (!taken.contains(asciiFolded(text))) {
                    taken.insert(asciiFolded(text));
                    add(text);
                }
            };
            add(texts[qsizetype(i)]);
            addOther(inScript[qsizetype(i)]);
            for (; nextVariant < variantOf.size() && variantOf[nextVariant] == i; ++nextVariant) {
                if (variantsInScript[qsizetype(nextVariant)] == variants[qsizetype(nextVariant)])
                    addOther(variants[qsizetype(nextVariant)]);
            }
        }
        std::stable_sort(forms_.begin(), forms_.end(),
                         [](const Form& a, const Form& b) { return a.folded.size() < b.folded.size(); });
    }

    // The existing rules as the import's own (a form's character, phrase and
    // reading) and the editors'.
    void sortExistingRules()
    {
        std::unordered_map<std::u32string, const Form*> forms;
        for (const Form& form : forms_)
            forms.emplace(form.folded, &form);
        for (const ExistingPhraseRule& rule : existing_.phraseRules) {
            const std::u32string character = asciiFolded(rule.character).toStdU32String();
            const auto form = forms.find(asciiFolded(rule.phrase).toStdU32String());
            bool own = false;
            if (rule.reading && character.size() == 1 && form != forms.end()) {
                const std::size_t at = form->second->folded.find(character);
                own = at != std::u32string::npos
                      && asciiFolded(*rule.reading) == asciiFolded((*form->second->readings)[qsizetype(at)]);
            }
            const Key key = foldedKey(rule.character, rule.phrase);
            if (own) {
                ownRules_.push_back(&rule);
                ownKeys_.insert(key);
            } else {
                editorRules_.push_back(&rule);
                editorKeys_.insert(key);
            }
        }
    }

    // A rule for each character of the form (at its first place there) that
    // the reader would read otherwise, and for each the import already has.
    void addRulesOf(const Form& form)
    {
        const std::u32string characters = form.text.toStdU32String();
        for (std::size_t i = 0; i < characters.size(); ++i) {
            if (form.folded.find(form.folded[i]) != i)
                continue;
            const QString character = characterOf(characters[i]);
            const QString& reading = (*form.readings)[qsizetype(i)];
            const bool readOtherwise = readAt(form, i) != asciiFolded(reading);
            if (!readOtherwise && ownKeys_.isEmpty())
                continue;
            const Key key = foldedKey(character, form.text);
            if (editorKeys_.contains(key) || (!readOtherwise && !ownKeys_.contains(key)))
                continue;
            planned_.emplace(ruleKey(form.folded[i], form.folded), PlannedAt{plan_.phraseRules.size(), asciiFolded(reading)});
            charactersWithRules_.insert(form.folded[i]);
            addReading(reading);
            plan_.phraseRules.push_back({character, form.text, reading});
        }
    }

    // The reading (folded) the reader gives the character at `at` of the form
    // read alone, with the rules planned so far, all of shorter phrases: the
    // common reading, unless one fits inside the form; an empty text without
    // either.
    QString readAt(const Form& form, std::size_t at) const
    {
        const std::u32string& text = form.folded;
        const char32_t character = text[at];
        QString reading = asciiFolded(commonReadings_.value(characterOf(character)));
        if (!charactersWithRules_.contains(character))
            return reading;
        std::size_t latest = 0;
        bool found = false;
        for (std::size_t length = std::size_t(kShortestPhrase); length < text.size(); ++length) {
            for (std::size_t start = at + 1 >= length ? at + 1 - length : 0; start <= at && start + length <= text.size();
                 ++start) {
                const std::u32string_view phrase = std::u32string_view(text).substr(start, length);
                if (phrase.find(character) != at - start)
                    continue;
                const auto rule = planned_.find(ruleKey(character, phrase));
                if (rule != planned_.end() && (!found || rule->second.order > latest)) {
                    found = true;
                    latest = rule->second.order;
                    reading = rule->second.reading;
                }
            }
        }
        return reading;
    }

    // The import's rows that already stand as planned, from the first on, stay;
    // the rest of them are replaced. Editors' rules that would then stand
    // before one of the import's move after them.
    void keepRulesInOrder()
    {
        std::size_t kept = 0;
        while (kept < ownRules_.size() && kept < plan_.phraseRules.size()) {
            const ExistingPhraseRule& row = *ownRules_[kept];
            const PlannedPhraseRule& rule = plan_.phraseRules[kept];
            if (foldedKey(row.character, row.phrase) != foldedKey(rule.character, rule.phrase)
                || asciiFolded(*row.reading) != asciiFolded(rule.reading))
                break;
            ++kept;
        }
        for (std::size_t i = kept; i < ownRules_.size(); ++i)
            plan_.replacedPhraseRules.push_back(*ownRules_[i]);
        plan_.phraseRules.erase(plan_.phraseRules.begin(), plan_.phraseRules.begin() + std::ptrdiff_t(kept));
        const qint64 lastOfImport = !plan_.phraseRules.empty() ? std::numeric_limits<qint64>::max()
                                    : kept > 0                 ? ownRules_[kept - 1]->id
                                                               : 0;
        for (const ExistingPhraseRule* rule : editorRules_) {
            if (rule->id < lastOfImport)
                plan_.movedPhraseRules.push_back(*rule);
        }
    }

    const ExistingRows& existing_;
    QSet<Key> entries_;
    QSet<QString> entryCharacters_; // folded
    QHash<QString, QString> commonReadings_;
    QSet<QString> readings_;
    std::vector<Form> forms_;
    std::vector<const ExistingPhraseRule*> ownRules_; // in id order
    std::vector<const ExistingPhraseRule*> editorRules_;
    QSet<Key> ownKeys_;
    QSet<Key> editorKeys_;
    std::unordered_map<std::u32string, PlannedAt> planned_;
    std::unordered_set<char32_t> charactersWithRules_; // folded, of planned_

    RimeImportPlan plan_;
};

} // namespace

std::vector<const RimeEntry*> wordLines(const RimeDictionary& words, qint64* skipped)
{
    std::vector<const RimeEntry*> accepted;
    for (const RimeEntry& entry : words.entries) {
        const qsizetype length = characterCount(entry.text);
        if (length >= kShortestPhrase && length <= kLongestPhrase && entry.syllables.size() == length)
            accepted.push_back(&entry);
        else if (skipped)
            ++*skipped;
    }
    const QHash<QString, std::size_t> best = bestLines(accepted);
    std::vector<const RimeEntry*> lines;
    QSet<QString> done;
    for (const RimeEntry* entry : accepted) {
        const QString text = asciiFolded(entry->text);
        if (done.contains(text))
            continue;
        done.insert(text);
        lines.push_back(accepted[best.value(text)]);
    }
    return lines;
}

RimeImportPlan planRimeImport(const RimeDictionary& characters, const RimeDictionary& words,
                              const ExistingRows& existing, std::optional<Script> scriptSetting)
{
    Planner planner(existing);
    planner.addCharacters(characters);
    planner.addWords(words, scriptSetting);
    return planner.take();
}

} // namespace tessaly
