#include "audio/ReadingChoice.h"

#include "storage/Statements.h"

#include <algorithm>
#include <functional>
#include <string>

namespace tessaly {

namespace {

// One bound value a row, up to the smaller of the two databases' limits on
// bound values (32766 for SQLite since 3.32, 65535 for PostgreSQL). No passage
// a reader selects holds that many distinct characters, so loading takes one
// statement per table whatever its length; the split only keeps larger texts
// working.
constexpr qsizetype kTextsPerStatement = 32766;

// Runs a sentence-loading statement for `texts`, in as few statements as the
// limit on bound values allows, and hands each row to `visit` with the text it
// answers (the row's first column gives it back as bound).
void lookUpAll(Database& database, QLatin1String statement, const QStringList& texts,
               const std::function<void(const QString& text, const StatementRow& row)>& visit)
{
    for (qsizetype first = 0; first < texts.size(); first += kTextsPerStatement) {
        const QStringList chunk = texts.mid(first, kTextsPerStatement);
        QVariantList params;
        for (const QString& text : chunk)
            params << text;
        const QString sqlText = sql::withRows(statement, sql::kSentenceLookupRow, chunk.size());
        database.forEachRow(sqlText, params, [&](const StatementRow& row) { visit(row.text(0), row); });
    }
}

// Whether the rule's phrase stands in `text` with the rule's character, at its
// first place in the phrase, at `position`.
bool phraseFits(const PhraseRule& rule, const std::u32string& text, qsizetype position)
{
    const qsizetype length = qsizetype(rule.phrase.size());
    if (length < kShortestPhrase || length > kLongestPhrase || rule.character.empty())
        return false;
    const std::size_t offset = rule.phrase.find(rule.character);
    if (offset == std::u32string::npos)
        return false;
    const qsizetype start = position - qsizetype(offset);
    if (start < 0 || start + length > qsizetype(text.size()))
        return false;
    return text.compare(std::size_t(start), std::size_t(length), rule.phrase) == 0;
}

} // namespace

QStringList distinctCharacters(const QString& text)
{
    QStringList distinct;
    for (char32_t c : text.toStdU32String())
        distinct << QString::fromStdU32String(std::u32string(1, c));
    distinct.removeDuplicates();
    return distinct;
}

QHash<QString, QString> loadPreferredReadings(Database& database, const QStringList& characters)
{
    QHash<QString, QString> preferred;
    lookUpAll(database, sql::kPreferredReadingsOfCharacters, characters,
              [&](const QString& character, const StatementRow& row) {
                  if (!row.isNull(1))
                      preferred.insert(character, row.text(1));
              });
    return preferred;
}

QHash<QString, QList<PhraseRule>> loadPhraseRules(Database& database, const QStringList& characters)
{
    QHash<QString, QList<PhraseRule>> rules;
    lookUpAll(database, sql::kPhraseRulesOfCharacters, characters,
              [&](const QString& character, const StatementRow& row) {
                  rules[character].append({row.text(1).toStdU32String(), row.text(2).toStdU32String(), row.value(3)});
              });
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
        QString key = preferred != sources.preferred.cend() ? *preferred : placeholderReading();
        // Read in place: a copy of the list would be copied rule by rule when iterated.
        const auto rules = sources.phraseRules.constFind(character);
        if (rules != sources.phraseRules.cend()) {
            for (const PhraseRule& rule : *rules) {
                if (!rule.reading.isNull() && phraseFits(rule, codePoints, position))
                    key = rule.reading.toString();
            }
        }
        chosen.append({character, key});
    }
    return chosen;
}

QList<ChosenReading> chooseReadings(Database& database, const QString& text)
{
    const QStringList characters = distinctCharacters(text);
    return chooseReadings(text, {loadPreferredReadings(database, characters), loadPhraseRules(database, characters)});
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
    QStringList distinct = keys;
    distinct.removeDuplicates();
    QHash<QString, QByteArray> recordings;
    lookUpAll(database, sql::kRecordingsOfReadings, distinct, [&](const QString& key, const StatementRow& row) {
        if (!row.isNull(1))
            recordings.insert(key, row.bytes(1));
    });
    return recordings;
}

} // namespace tessaly
