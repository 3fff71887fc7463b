#include "storage/TextBatch.h"

#include "storage/Statements.h"

namespace tessaly {

namespace {

// One bound value a row, below the smallest limit on bound values: SQLite's
// 32,766, and the 30,000 bytes libpq accepts for a statement's parameter
// description (four bytes a value, so 7,499 values), far below the server's
// own 65,535. Hardly a passage a reader selects holds that many distinct
// characters, so loading takes one statement per table; the split keeps
// larger texts working.
constexpr qsizetype kTextsPerStatement = 7000;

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
