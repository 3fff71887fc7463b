#include "audio/ReadingChoice.h"

#include "storage/Statements.h"

#include <QSqlRecord>
#include <algorithm>
#include <functional>
#include <string>

namespace tessaly {

namespace {

// Two bound values a row: well below the smallest limit on bound values of
// either database, yet enough that a sentence of a few hundred distinct
// characters needs one statement per table.
constexpr qsizetype kTextsPerStatement = 400;

// Phrase rules only apply to phrases of this many characters.
constexpr qsizetype kShortestPhrase = 2;
constexpr qsizetype kLongestPhrase = 6;

struct PhraseRule {
    std::u32string character;
    std::u32string phrase;
    QVariant reading;
};

// Runs a sentence-loading statement for `texts`, in as few statements as the
// limit on bound values allows, and hands each row to `visit` with the text it
// answers.
void lookUpAll(Database& database, const char* statement, const QStringList& texts,
               const std::function<void(const QString& text, const QSqlRecord& row)>& visit)
{
    for (qsizetype first = 0; first < texts.size(); first += kTextsPerStatement) {
        const QStringList chunk = texts.mid(first, kTextsPerStatement);
        QStringList rows;
        QVariantList params;
        for (qsizetype i = 0; i < chunk.size(); ++i) {
            rows << QLatin1String(sql::kSentenceLookupRow);
            params << i << chunk[i];
        }
        const QString sqlText = QLatin1String(statement).arg(rows.join(QStringLiteral(", ")));
        database.forEach(sqlText, params, [&](const QSqlRecord& row) {
            const qsizetype index = row.value(0).toLongLong();
            if (index >= 0 && index < chunk.size())
                visit(chunk[index], row);
        });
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

QList<ChosenReading> chooseReadings(Database& database, const QString& text)
{
    const std::u32string codePoints = text.toStdU32String();
    QStringList characters;
    for (char32_t c : codePoints)
        characters << QString::fromStdU32String(std::u32string(1, c));
    QStringList distinct = characters;
    distinct.removeDuplicates();

    QHash<QString, QString> preferred;
    lookUpAll(database, sql::kPreferredReadingsOfCharacters, distinct,
              [&](const QString& character, const QSqlRecord& row) {
                  if (!row.isNull(1))
                      preferred.insert(character, row.value(1).toString());
              });
    QHash<QString, QList<PhraseRule>> rules;
    lookUpAll(database, sql::kPhraseRulesOfCharacters, distinct,
              [&](const QString& character, const QSqlRecord& row) {
                  rules[character].append({row.value(1).toString().toStdU32String(),
                                           row.value(2).toString().toStdU32String(), row.value(3)});
              });

    QList<ChosenReading> chosen;
    chosen.reserve(characters.size());
    for (qsizetype position = 0; position < characters.size(); ++position) {
        const QString& character = characters[position];
        QString key = preferred.value(character, placeholderReading());
        for (const PhraseRule& rule : rules.value(character)) {
            if (!rule.reading.isNull() && phraseFits(rule, codePoints, position))
                key = rule.reading.toString();
        }
        chosen.append({character, key});
    }
    return chosen;
}

QHash<QString, QByteArray> loadRecordings(Database& database, const QStringList& keys)
{
    QStringList distinct = keys;
    distinct.removeDuplicates();
    QHash<QString, QByteArray> recordings;
    lookUpAll(database, sql::kRecordingsOfReadings, distinct, [&](const QString& key, const QSqlRecord& row) {
        if (!row.isNull(1))
            recordings.insert(key, row.value(1).toByteArray());
    });
    return recordings;
}

} // namespace tessaly
