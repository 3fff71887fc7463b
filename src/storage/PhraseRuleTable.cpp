/*
 * Reads and writes the phrase rules in zidian3 through a Database. A single save goes through
 * findOrInsert under one key lock. Each batch step first locks every rule's key, then runs a
 * single multi-row statement built by withRows. The key is rowKey of the character and phrase, and
 * a null part counts as empty text. all, insertAll and updateAll go through the table's
 * TableColumns description, whose column order is the order in which valuesOf binds values.
 */
#include "storage/PhraseRuleTable.h"

#include "storage/RowKey.h"
#include "storage/Statements.h"
#include "storage/TableColumns.h"
#include "storage/TextBatch.h"

#include <algorithm>

namespace tessaly {

namespace {

const QString kTable = QStringLiteral("zidian3");

const TableColumns& columns()
{
    // The three value columns, listed in the same order in which valuesOf binds a rule's values.
    static const TableColumns table{QLatin1String("zidian3"),
                                    {{QLatin1String("xin"), QLatin1String("text")},
                                     {QLatin1String("ci"), QLatin1String("text")},
                                     {QLatin1String("yin"), QLatin1String("text")}}};
    return table;
}

// A row of "select id, xin, ci, yin": the columns' order.
PhraseRuleRow wholeRow(const StatementRow& r)
{
    return {r.integer(0), optionalText(r, 1), optionalText(r, 2), optionalText(r, 3)};
}

QVariantList valuesOf(const PhraseRuleRow& r)
{
    return {boundText(r.character), boundText(r.phrase), boundText(r.reading)};
}

QString keyOf(const NullableText& character, const NullableText& phrase)
{
    // A null character or phrase gives the same key as an empty one, so both take the same lock.
    return rowKey({character.value_or(QString()), phrase.value_or(QString())});
}

} // namespace

bool PhraseRuleTable::save(const QString& character, const QString& phrase, const QString& reading)
{
    // findOrInsert gets the key, the lookup and insert statements, and a callback that rewrites a
    // found row by its id; the result is its inserted flag.
    return database_
        .findOrInsert(kTable, keyOf(character, phrase), sql::kFirstIdOfPhraseRule, {character, phrase},
                      sql::kInsertPhraseRule, {character, phrase, reading},
                      [&](qint64 id) { database_.execute(sql::kSetPhraseRule, {character, phrase, reading, id}); })
        .inserted;
}

QHash<QString, QList<PhraseRuleRow>> PhraseRuleTable::ofCharacters(const QStringList& characters)
{
    QHash<QString, QList<PhraseRuleRow>> rules;
    // character as bound, xin, ci, yin
    forEachOfTexts(database_, sql::kPhraseRulesOfCharacters, characters, [&](const QString& character, const StatementRow& r) {
        // The id stays 0 because the statement's first column is the character as bound, not an
        // id.
        rules[character].append({0, optionalText(r, 1), optionalText(r, 2), optionalText(r, 3)});
    });
    return rules;
}

qint64 PhraseRuleTable::addMissing(const std::vector<PhraseRuleRow>& rules)
{
    QStringList keys;
    QVariantList values;
    for (const PhraseRuleRow& rule : rules) {
        keys << keyOf(rule.character, rule.phrase);
        // Each rule binds its three values followed by its 1-based position, which lets the
        // statement keep the rules' order; two rules bind eight values.
        values += valuesOf(rule) << keys.size();
    }
    database_.lockKeys(kTable, keys);
    return database_.execute(sql::withRows(sql::kInsertPhraseRulesIfMissing, sql::kImportPhraseRuleRow, keys.size()),
                             values);
}

qint64 PhraseRuleTable::removeUnchanged(const std::vector<PhraseRuleRow>& rules)
{
    if (rules.empty())
        return 0;
    QStringList keys;
    QVariantList values;
    for (const PhraseRuleRow& rule : rules) {
        keys << keyOf(rule.character, rule.phrase);
        values << rule.id;
        // withRows repeats the row pattern once per rule, and each repetition binds the id first
        // and then the three values, four values per rule.
        values += valuesOf(rule);
    }
    database_.lockKeys(kTable, keys);
    return database_.execute(sql::withRows(sql::kDeleteUnchangedPhraseRules, sql::kPhraseRuleWithIdRow, keys.size()),
                             values);
}

qint64 PhraseRuleTable::moveToEnd(const std::vector<PhraseRuleRow>& rules)
{
    if (rules.empty())
        return 0;
    QStringList keys;
    QVariantList ids;
    for (const PhraseRuleRow& rule : rules) {
        keys << keyOf(rule.character, rule.phrase);
        ids << rule.id;
    }
    database_.lockKeys(kTable, keys);
    std::vector<PhraseRuleRow> taken;
    // The rows come back as they are now; ids that no longer exist are simply missing from taken
    // and are not counted.
    database_.forEachRow(sql::withRows(sql::kTakePhraseRules, sql::kIdRow, ids.size()), ids,
                         [&taken](const StatementRow& r) { taken.push_back(wholeRow(r)); });
    // The statement's row order is not relied on; sorting by old id makes the new ids follow the
    // old order.
    std::sort(taken.begin(), taken.end(), [](const PhraseRuleRow& a, const PhraseRuleRow& b) { return a.id < b.id; });
    // insertAll binds no id, so each re-inserted row gets a new id after every other row; it is
    // skipped when nothing came back.
    if (!taken.empty())
        insertAll(taken);
    return qint64(taken.size());
}

std::vector<PhraseRuleRow> PhraseRuleTable::all() { return columns().readAll<PhraseRuleRow>(database_, wholeRow); }

void PhraseRuleTable::insertAll(const std::vector<PhraseRuleRow>& rows) { columns().insertRows(database_, rows, valuesOf); }

void PhraseRuleTable::updateAll(const std::vector<PhraseRuleRow>& rows) { columns().updateRows(database_, rows, valuesOf); }

} // namespace tessaly
