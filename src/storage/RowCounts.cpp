#include "storage/RowCounts.h"

#include "storage/Statements.h"

namespace tessaly {

RowCounts countRows(Database& database)
{
    return {database.scalar(QLatin1String(sql::kCountEntries)).toLongLong(),
            database.scalar(QLatin1String(sql::kCountReadings)).toLongLong()};
}

QString rowCountsText(const RowCounts& counts)
{
    return QStringLiteral("zidian1表共有数据:%1\r\nzidian2表共有数据:%2").arg(counts.entries).arg(counts.readings);
}

} // namespace tessaly
