#include "storage/TextBatch.h"

#include "storage/Statements.h"

namespace tessaly {

namespace {

// One bound value a row, up to the smaller of the two databases' limits on
// bound values (32766 for SQLite since 3.32, 65535 for PostgreSQL). No passage
// a reader selects holds that many distinct characters, so loading takes one
// statement per table whatever its length; the split only keeps larger texts
// working.
constexpr qsizetype kTextsPerStatement = 32766;

} // namespace

void forEachOfTexts(Database& database, QLatin1String statement, const QStringList& texts,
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

} // namespace tessaly
