/*
 * Maps the config table onto ConfigRow and the reads and writes that features use on it. Single
 * values come from the first column of a statement's rows through forEachRow. Whole-table copies
 * go through a TableColumns description whose column order valuesOf follows when binding. The
 * scenario save goes through Database::findOrInsert, so the insert of a missing first row happens
 * under a key lock.
 */
#include "storage/ConfigTable.h"

#include "storage/Statements.h"
#include "storage/TableColumns.h"

namespace tessaly {

namespace {

const TableColumns& columns()
{
    // The order of these columns must match valuesOf and wholeRow; id is not among them.
    static const TableColumns table{QLatin1String("config"),
                                    {{QLatin1String("qinjin"), QLatin1String("text")},
                                     {QLatin1String("ver"), QLatin1String("text")},
                                     {QLatin1String("slee"), QLatin1String("smallint")}}};
    return table;
}

// A row of "select id, qinjin, ver, slee": the columns' order.
ConfigRow wholeRow(const StatementRow& r)
{
    // Column 0 is the id; columns 1 to 3 follow the TableColumns order.
    return {r.integer(0), optionalText(r, 1), optionalText(r, 2), optionalSmallInt(r, 3)};
}

QVariantList valuesOf(const ConfigRow& r)
{
    return {boundText(r.scenarioText), boundText(r.version), boundSmallInt(r.gap)};
}

NullableText firstText(Database& database, const QString& statement)
{
    NullableText text;
    // Each row overwrites `text`, so several rows leave the last; no row leaves nullopt, the same
    // as a NULL value.
    database.forEachRow(statement, {}, [&text](const StatementRow& row) { text = optionalText(row, 0); });
    return text;
}

} // namespace

std::optional<ConfigRow> ConfigTable::first()
{
    std::optional<ConfigRow> first;
    // Holds the last row visited, or nullopt when the statement gives no row.
    database_.forEachRow(sql::kFirstConfigRow, {}, [&first](const StatementRow& row) { first = wholeRow(row); });
    return first;
}

NullableText ConfigTable::scenarioText() { return firstText(database_, sql::kScenarioText); }

NullableText ConfigTable::latestVersion() { return firstText(database_, sql::kLatestVersion); }

int ConfigTable::setLatestVersion(const QString& version) { return database_.execute(sql::kSetLatestVersion, {version}); }

// The qint16 is widened to int for binding.
int ConfigTable::setReadingGap(qint16 gap) { return database_.execute(sql::kSetReadingGap, {int(gap)}); }

void ConfigTable::saveScenarioText(const QString& text, const QString& newRowVersion)
{
    // One key for the whole table.
    database_.findOrInsert(QStringLiteral("config"), QStringLiteral("first row"), sql::kFirstConfigId, {},
                           sql::kInsertScenarioConfig, {newRowVersion, text},
                           [&](qint64 id) { database_.execute(sql::kSetScenarioText, {text, id}); });
}

std::vector<ConfigRow> ConfigTable::all() { return columns().readAll<ConfigRow>(database_, wholeRow); }

void ConfigTable::insertAll(const std::vector<ConfigRow>& rows) { columns().insertRows(database_, rows, valuesOf); }

void ConfigTable::updateAll(const std::vector<ConfigRow>& rows) { columns().updateRows(database_, rows, valuesOf); }

} // namespace tessaly
