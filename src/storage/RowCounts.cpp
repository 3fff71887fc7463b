/*
 * Counts the rows of zidian1 and zidian2 with two scalar queries and renders the counts as two
 * lines of text.
 */
#include "storage/RowCounts.h"

#include "base/Text.h"
#include "storage/Statements.h"

namespace tessaly {

RowCounts countRows(Database& database)
{
    // toLongLong turns a null scalar into 0.
    return {database.scalar(sql::kCountEntries).toLongLong(),
            database.scalar(sql::kCountReadings).toLongLong()};
}

QString rowCountsText(const RowCounts& counts)
{
    // The two lines are joined by kLineBreak.
    return QStringLiteral("zidian1表共有数据:%1").arg(counts.entries) + kLineBreak
           + QStringLiteral("zidian2表共有数据:%1").arg(counts.readings);
}

} // namespace tessaly
