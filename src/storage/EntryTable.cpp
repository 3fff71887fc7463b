/*
 * Maps EntryRow to and from the zidian1 table through the named statements in sql, and carries no
 * state beyond the database it is given. Writes that must not race on the same character and
 * reading take a key lock on rowKey of the pair. withKeyLocked, findOrAdd, addMissing and
 * addMissingNamed all use that same key. The bulk adds and the delete expand one statement over
 * many value rows with sql::withRows, binding a fixed number of values per row. Whole-table reads
 * and writes go through a TableColumns description whose column order must match valuesOf.
 */
#include "storage/EntryTable.h"

#include "storage/RowKey.h"
#include "storage/Statements.h"
#include "storage/TableColumns.h"
#include "storage/TextBatch.h"

namespace tessaly {

namespace {

const QString kTable = QStringLiteral("zidian1");

const TableColumns& columns()
{
    // A function-local static, built once on first use. insertRows and updateRows bind values in
    // this column order.
    static const TableColumns table{
        QLatin1String("zidian1"),
        {{QLatin1String("xin"), QLatin1String("text")}, {QLatin1String("pinyin"), QLatin1String("text")},
         {QLatin1String("yi"), QLatin1String("text")}, {QLatin1String("li"), QLatin1String("text")},
         {QLatin1String("kx"), QLatin1String("text")}, {QLatin1String("gy"), QLatin1String("text")},
         {QLatin1String("yx"), QLatin1String("smallint")}}};
    return table;
}

QVariantList valuesOf(const EntryRow& e)
{
    // The same order as columns(): texts first, then yx.
    return {boundText(e.character), boundText(e.reading), boundText(e.meaning), boundText(e.examples),
            boundText(e.kangxi),     boundText(e.guangyun), boundSmallInt(e.priority)};
}

// A null character or reading becomes an empty string before the key is made, so null and empty
// give the same key.
QString keyOf(const QString& character, const QString& reading) { return rowKey({character, reading}); }

} // namespace

EntryRow entryRowOf(const StatementRow& r)
{
    // Index 7 is yx, after the four texts; the order differs from the insert statements.
    return {r.integer(0),       optionalText(r, 1), optionalText(r, 2), optionalText(r, 3),
            optionalText(r, 4), optionalText(r, 5), optionalText(r, 6), optionalSmallInt(r, 7)};
}

std::vector<EntryRow> EntryTable::ofCharacter(const QString& character)
{
    std::vector<EntryRow> entries;
    database_.forEachRow(sql::kEntriesOfCharacter, {character},
                         [&entries](const StatementRow& row) { entries.push_back(entryRowOf(row)); });
    return entries;
}

std::optional<EntryRow> EntryTable::firstOfCharacter(const QString& character)
{
    std::optional<EntryRow> first;
    // Keeps the last row the statement returns; no row leaves nullopt.
    database_.forEachRow(sql::kFirstEntryOfCharacter, {character},
                         [&first](const StatementRow& row) { first = entryRowOf(row); });
    return first;
}

std::optional<qint64> EntryTable::firstIdOf(const QString& character, const QString& reading)
{
    const QVariant id = database_.scalar(sql::kFirstIdOfEntry, {character, reading});
    return id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong());
}

std::optional<QString> EntryTable::characterOf(qint64 id)
{
    std::optional<QString> character;
    database_.forEachRow(sql::kCharacterOfEntry, {id}, [&character](const StatementRow& row) { character = row.text(0); });
    return character;
}

void EntryTable::withKeyLocked(const QString& character, const QString& reading, const std::function<void()>& work)
{
    // The same key as findOrAdd and addMissing use, so work on one character and reading runs one
    // at a time.
    database_.withKeyLocked(kTable, keyOf(character, reading), work);
}

qint64 EntryTable::add(const EntryRow& entry)
{
    // kInsertEntry binds priority third, right after character and reading, then the four texts.
    // This is not the order of valuesOf.
    return database_.insert(sql::kInsertEntry, {boundText(entry.character), boundText(entry.reading),
                                                boundSmallInt(entry.priority), boundText(entry.meaning),
                                                boundText(entry.examples), boundText(entry.kangxi),
                                                boundText(entry.guangyun)});
}

Database::FoundOrInserted EntryTable::findOrAdd(const EntryRow& entry, const std::function<void(qint64 id)>& whenFound)
{
    // A null character or reading is looked up as an empty string, matching keyOf.
    const QString character = entry.character.value_or(QString());
    const QString reading = entry.reading.value_or(QString());
    return database_.findOrInsert(kTable, keyOf(character, reading), sql::kFirstIdOfEntry, {character, reading},
                                  sql::kInsertEntry,
                                  {boundText(entry.character), boundText(entry.reading), boundSmallInt(entry.priority),
                                   boundText(entry.meaning), boundText(entry.examples), boundText(entry.kangxi),
                                   boundText(entry.guangyun)},
                                  whenFound);
}

void EntryTable::overwriteTexts(qint64 id, const EntryRow& texts)
{
    // The id is bound last, after the five texts.
    database_.execute(sql::kUpdateEntryTexts, {boundText(texts.reading), boundText(texts.meaning),
                                               boundText(texts.examples), boundText(texts.kangxi),
                                               boundText(texts.guangyun), id});
}

int EntryTable::setCommonReading(qint64 id, const QString& character)
{
    return database_.execute(sql::kSetPriorityOfCharacter, {id, character});
}

qint64 EntryTable::clearAllPriorities() { return database_.execute(sql::kClearAllPriorities); }

void EntryTable::forEachIdAndCharacter(const std::function<void(qint64 id, const QString& character)>& visit)
{
    database_.forEachRow(sql::kAllEntryIds, {}, [&visit](const StatementRow& row) { visit(row.integer(0), row.text(1)); });
}

std::vector<EntryRow> EntryTable::keysInOrder(bool withTexts)
{
    std::vector<EntryRow> entries;
    if (withTexts) {
        // id, xin, pinyin, yi, li, kx, gy
        database_.forEachRow(sql::kEntriesForMaintenance, {}, [&entries](const StatementRow& r) {
            // Priority is left null because these reads do not fetch yx.
            entries.push_back({r.integer(0), optionalText(r, 1), optionalText(r, 2), optionalText(r, 3),
                               optionalText(r, 4), optionalText(r, 5), optionalText(r, 6), {}});
        });
    } else {
        database_.forEachRow(sql::kEntryKeysForMaintenance, {}, [&entries](const StatementRow& r) {
            entries.push_back({r.integer(0), optionalText(r, 1), optionalText(r, 2), {}, {}, {}, {}, {}});
        });
    }
    return entries;
}

std::vector<EntryRow> EntryTable::keysAndPriorities()
{
    std::vector<EntryRow> entries;
    database_.forEachRow(sql::kAllEntryKeys, {}, [&entries](const StatementRow& r) {
        EntryRow entry;
        entry.character = r.text(0);
        entry.reading = r.text(1);
        entry.priority = optionalSmallInt(r, 2);
        entries.push_back(entry);
    });
    return entries;
}

QStringList EntryTable::firstCharacters(int count)
{
    QStringList characters;
    database_.forEachRow(sql::kFirstEntryCharacters, {count}, [&characters](const StatementRow& row) {
        // Null characters are skipped, so the list may be shorter than `count`.
        if (!row.isNull(0))
            characters << row.text(0);
    });
    return characters;
}

QHash<QString, QString> EntryTable::preferredReadingsOf(const QStringList& characters)
{
    QHash<QString, QString> preferred;
    // Characters with no entry, or whose chosen reading is null, are left out of the hash.
    forEachOfTexts(database_, sql::kPreferredReadingsOfCharacters, characters,
                   [&](const QString& character, const StatementRow& row) {
                       if (!row.isNull(1))
                           preferred.insert(character, row.text(1));
                   });
    return preferred;
}

qint64 EntryTable::addMissing(const std::vector<EntryRow>& entries)
{
    QStringList keys;
    QVariantList values;
    for (const EntryRow& entry : entries) {
        keys << keyOf(entry.character.value_or(QString()), entry.reading.value_or(QString()));
        // Three values per entry, the shape of kImportEntryRow. The texts are not added here.
        values << boundText(entry.character) << boundText(entry.reading) << boundSmallInt(entry.priority);
    }
    // The keys are locked before the insert, inside the caller's write transaction.
    database_.lockKeys(kTable, keys);
    return database_.execute(sql::withRows(sql::kInsertEntriesIfMissing, sql::kImportEntryRow, keys.size()), values);
}

QSet<std::pair<QString, QString>> EntryTable::addMissingNamed(const std::vector<EntryRow>& entries)
{
    QStringList keys;
    QVariantList values;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const EntryRow& entry = entries[i];
        keys << keyOf(entry.character.value_or(QString()), entry.reading.value_or(QString()));
        values << boundText(entry.character) << boundText(entry.reading) << boundSmallInt(entry.priority)
               << boundText(entry.meaning) << boundText(entry.examples) << boundText(entry.kangxi)
               << boundText(entry.guangyun) << int(i);
    }
    database_.lockKeys(kTable, keys);
    QSet<std::pair<QString, QString>> added;
    // Only entries that were actually added return a row. Those already present do not appear in
    // the set.
    database_.forEachRow(sql::withRows(sql::kInsertEntriesIfMissingNamed, sql::kNewEntryRow, keys.size()), values,
                         [&added](const StatementRow& row) { added.insert({row.text(0), row.text(1)}); });
    return added;
}

int EntryTable::remove(const QList<qint64>& ids)
{
    QVariantList values;
    for (qint64 id : ids)
        values << id;
    // One id value per row of kIdRow.
    return database_.execute(sql::withRows(sql::kDeleteEntries, sql::kIdRow, ids.size()), values);
}

// Whole rows go through the same column order, read with entryRowOf and written with valuesOf.
std::vector<EntryRow> EntryTable::all() { return columns().readAll<EntryRow>(database_, entryRowOf); }

void EntryTable::insertAll(const std::vector<EntryRow>& rows) { columns().insertRows(database_, rows, valuesOf); }

void EntryTable::updateAll(const std::vector<EntryRow>& rows) { columns().updateRows(database_, rows, valuesOf); }

} // namespace tessaly
