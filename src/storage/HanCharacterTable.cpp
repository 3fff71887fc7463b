/*
 * Reads and replaces the Han character table, which holds each character's definition, Mandarin
 * reading, radical, stroke counts and variants. Each read first checks that the table exists and
 * gives an empty answer when it does not. replaceAll creates the table if needed, then inside one
 * write transaction empties it and refills it in chunks. When the login may index the table, it
 * drops and rebuilds the radical and stroke indexes. On the local file it also rebuilds the
 * definition full-text table.
 */
#include "storage/HanCharacterTable.h"

#include "storage/Schema.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"
#include "storage/TableColumns.h"

namespace tessaly {

namespace {

const TableColumns& columns()
{
    static const TableColumns table{QLatin1String("han_characters"),
                                    {{QLatin1String("character"), QLatin1String("text")},
                                     {QLatin1String("definition"), QLatin1String("text")},
                                     {QLatin1String("mandarin"), QLatin1String("text")},
                                     {QLatin1String("radical"), QLatin1String("smallint")},
                                     {QLatin1String("additional_strokes"), QLatin1String("smallint")},
                                     {QLatin1String("total_strokes"), QLatin1String("smallint")},
                                     {QLatin1String("simplified_variants"), QLatin1String("text")},
                                     {QLatin1String("traditional_variants"), QLatin1String("text")}}};
    return table;
}

QVariantList valuesOf(const HanCharacterRow& r)
{
    // The character and both variant lists are bound as plain strings. The nullable fields go
    // through boundText and boundSmallInt.
    return {r.character,          boundText(r.definition),    boundText(r.mandarin),
            boundSmallInt(r.radical), boundSmallInt(r.additionalStrokes), boundSmallInt(r.totalStrokes),
            r.simplifiedVariants, r.traditionalVariants};
}

// Rows a statement adds: eight values each, 4,000 in all, well below the
// 7,500 or so a server statement's parameter description may hold before
// libpq refuses it as too long.
constexpr std::size_t kRowsPerStatement = 500;

} // namespace

HanCharacterRow hanCharacterRowOf(const StatementRow& r)
{
    // Null variant columns are read as empty strings, never as nulls.
    return {r.text(0),
            optionalText(r, 1),
            optionalText(r, 2),
            optionalSmallInt(r, 3),
            optionalSmallInt(r, 4),
            optionalSmallInt(r, 5),
            optionalText(r, 6).value_or(QString()),
            optionalText(r, 7).value_or(QString())};
}

std::optional<HanCharacterRow> HanCharacterTable::of(const QString& character)
{
    std::optional<HanCharacterRow> row;
    // Without the table the answer is nullopt, just as for an unknown character.
    if (!database_.hasTable(hanCharacterTableName()))
        return row;
    database_.forEachRow(sql::kHanCharacter, {character}, [&row](const StatementRow& r) { row = hanCharacterRowOf(r); });
    return row;
}

qint64 HanCharacterTable::count()
{
    // A missing table counts as 0 rows rather than an error.
    return database_.hasTable(hanCharacterTableName()) ? database_.scalar(sql::kCountHanCharacters).toLongLong() : 0;
}

std::vector<HanVariantRow> HanCharacterTable::variants()
{
    std::vector<HanVariantRow> rows;
    if (!database_.hasTable(hanCharacterTableName()))
        return rows;
    database_.forEachRow(sql::kHanVariants, {}, [&rows](const StatementRow& r) {
        rows.push_back({r.text(0), optionalText(r, 1).value_or(QString()), optionalText(r, 2).value_or(QString())});
    });
    return rows;
}

void HanCharacterTable::replaceAll(const std::vector<HanCharacterRow>& rows, const HanCharacterProgress& progress)
{
    // The table is created before the transaction begins.
    if (!database_.hasTable(hanCharacterTableName()))
        createHanCharacterTable(database_);
    ScopedTransaction transaction(database_, ScopedTransaction::Lock::Writing);
    // Two imports at once take turns rather than fail on each other's rows.
    database_.lockTable(hanCharacterTableName());
    // Clearing and refilling happen in one transaction under the table lock, so the replacement
    // commits as a whole.
    database_.execute(sql::kClearHanCharacters);
    // Building the search indexes once after the rows is for the table's
    // owner; any other login (an administrator of a server set up with
    // roles) replaces the rows with the indexes kept in step.
    const bool rebuildIndexes = database_.mayIndex(hanCharacterTableName());
    if (rebuildIndexes) {
        database_.execute(sql::kDropHanRadicalIndex);
        database_.execute(sql::kDropHanStrokesIndex);
    }
    // For example, 1,200 rows are inserted as 500, 500 and 200. An empty vector only clears the
    // table, and progress is never called.
    for (std::size_t first = 0; first < rows.size(); first += kRowsPerStatement) {
        const auto end = rows.begin() + std::ptrdiff_t(std::min(rows.size(), first + kRowsPerStatement));
        columns().insertRows(database_, std::vector<HanCharacterRow>(rows.begin() + std::ptrdiff_t(first), end),
                             valuesOf);
        // Reports rows written so far against the total: 500, 1,000, then 1,200 of 1,200.
        if (progress)
            progress(qint64(end - rows.begin()), qint64(rows.size()));
    }
    if (rebuildIndexes) {
        database_.execute(sql::kCreateHanRadicalIndex);
        database_.execute(sql::kCreateHanStrokesIndex);
    }
    // The local definition full-text table is rebuilt only if it already exists; it is not created
    // here.
    if (database_.kind() == DatabaseKind::Local && database_.hasTable(hanDefinitionIndexName()))
        database_.execute(sql::kRebuildDefinitionIndex);
    transaction.commit();
}

} // namespace tessaly
