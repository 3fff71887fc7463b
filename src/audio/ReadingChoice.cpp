/*
 * Chooses the reading spoken for each character of a sentence. The database-bound chooseReadings
 * converts the text to the dictionary's script, collects its distinct characters, loads their
 * preferred readings and phrase rules once for all of them, chooses per code point, then puts the
 * original characters back with withCharactersOf. loadRecordings fetches the recordings for the
 * chosen keys. Positions are counted in code points throughout, so a character outside the basic
 * plane counts as one.
 */
#include "audio/ReadingChoice.h"

#include "audio/ScriptConversion.h"
#include "storage/EntryTable.h"
#include "storage/PhraseRuleTable.h"
#include "storage/ReadingTable.h"

#include <algorithm>
#include <string>

namespace tessaly {

namespace {

// Whether the rule's phrase stands in `text` with the rule's character, at its
// first place in the phrase, at `position`.
bool phraseFits(const PhraseRule& rule, const std::u32string& text, qsizetype position)
{
    // A rule of one or seven code points, or one with an empty character, never fits.
    const qsizetype length = qsizetype(rule.phrase.size());
    if (length < kShortestPhrase || length > kLongestPhrase || rule.character.empty())
        return false;
    // Only the character's first place in the phrase counts: for phrase ABA with character A the
    // offset is 0, never 2.
    const std::size_t offset = rule.phrase.find(rule.character);
    if (offset == std::u32string::npos)
        return false;
    // For phrase ABC with character B at position 5 the phrase must start at 4 and end before 7;
    // one that would run off either end of the text does not fit.
    const qsizetype start = position - qsizetype(offset);
    if (start < 0 || start + length > qsizetype(text.size()))
        return false;
    return text.compare(std::size_t(start), std::size_t(length), rule.phrase) == 0;
}

} // namespace

QStringList distinctCharacters(const QString& text)
{
    QStringList distinct;
    // removeDuplicates keeps the first of each, which gives the order of first appearance.
    for (char32_t c : text.toStdU32String())
        distinct << QString::fromStdU32String(std::u32string(1, c));
    distinct.removeDuplicates();
    return distinct;
}

QHash<QString, QString> loadPreferredReadings(Database& database, const QStringList& characters)
{
    return EntryTable(database).preferredReadingsOf(characters);
}

QHash<QString, QList<PhraseRule>> loadPhraseRules(Database& database, const QStringList& characters)
{
    QHash<QString, QList<PhraseRule>> rules;
    const QHash<QString, QList<PhraseRuleRow>> stored = PhraseRuleTable(database).ofCharacters(characters);
    // NULL character or phrase columns become empty texts, which phraseFits rejects; a NULL
    // reading becomes a null QVariant, which chooseReadings skips.
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        QList<PhraseRule>& ofCharacter = rules[it.key()];
        for (const PhraseRuleRow& row : it.value())
            ofCharacter.append({row.character.value_or(QString()).toStdU32String(),
                                row.phrase.value_or(QString()).toStdU32String(),
                                row.reading ? QVariant(*row.reading) : QVariant()});
    }
    return rules;
}

QList<ChosenReading> chooseReadings(const QString& text, const ReadingSources& sources)
{
    const std::u32string codePoints = text.toStdU32String();
    QList<ChosenReading> chosen;
    chosen.reserve(qsizetype(codePoints.size()));
    for (qsizetype position = 0; position < qsizetype(codePoints.size()); ++position) {
        const QString character = QString::fromStdU32String(std::u32string(1, codePoints[std::size_t(position)]));
        const auto preferred = sources.preferred.constFind(character);
        // Without a preferred reading the character starts with the placeholder, which a fitting
        // rule can still replace.
        QString key = preferred != sources.preferred.cend() ? *preferred : placeholderReading();
        // Read in place: a copy of the list would be copied rule by rule when iterated.
        const auto rules = sources.phraseRules.constFind(character);
        if (rules != sources.phraseRules.cend()) {
            // Every rule is tried in list order and each fitting one overwrites the key, so the
            // last fitting rule wins.
            for (const PhraseRule& rule : *rules) {
                if (!rule.reading.isNull() && phraseFits(rule, codePoints, position))
                    key = rule.reading.toString();
            }
        }
        chosen.append({character, key});
    }
    return chosen;
}

std::optional<Script> dictionaryScript(Database& database, std::optional<Script> setting)
{
    // A setting is used without reading the database.
    if (setting)
        return setting;
    return scriptOf(EntryTable(database).firstCharacters(kScriptSampleEntries));
}

QString inDictionaryScript(const QString& text, std::optional<Script> script, QString* unavailable)
{
    if (!script)
        return text;
    const ScriptConverter& converter = ScriptConverter::to(*script);
    // The reason is written only when a pointer is given; the conversion is still run and its
    // result returned.
    if (!converter.available() && unavailable)
        *unavailable = converter.error();
    return converter.convert(text);
}

QList<ChosenReading> withCharactersOf(QList<ChosenReading> chosen, const QString& text)
{
    const std::u32string original = text.toStdU32String();
    // Replaces characters by index up to the shorter of the two lengths; if the list is longer
    // than the original, its extra entries keep their converted characters.
    for (qsizetype i = 0; i < chosen.size() && std::size_t(i) < original.size(); ++i)
        chosen[i].character = QString::fromStdU32String(original.substr(std::size_t(i), 1));
    return chosen;
}

QList<ChosenReading> chooseReadings(Database& database, const QString& text, std::optional<Script> scriptSetting,
                                    QString* conversionUnavailable)
{
    const QString converted =
        inDictionaryScript(text, dictionaryScript(database, scriptSetting), conversionUnavailable);
    // Distinct characters are taken from the converted text, since the sources are looked up in
    // the dictionary's script.
    const QStringList characters = distinctCharacters(converted);
    return withCharactersOf(
        chooseReadings(converted, {loadPreferredReadings(database, characters), loadPhraseRules(database, characters)}),
        text);
}

QStringList keysOf(const QList<ChosenReading>& chosen)
{
    QStringList keys;
    keys.reserve(chosen.size());
    for (const ChosenReading& reading : chosen)
        keys << reading.key;
    return keys;
}

QHash<QString, QByteArray> loadRecordings(Database& database, const QStringList& keys)
{
    // Each key is queried once however often it repeats in the sentence.
    QStringList distinct = keys;
    distinct.removeDuplicates();
    return ReadingTable(database).recordingsOf(distinct);
}

} // namespace tessaly
