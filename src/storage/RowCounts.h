#pragma once

#include "storage/Database.h"

namespace tessaly {

struct RowCounts {
    qint64 entries = 0;  // zidian1
    qint64 readings = 0; // zidian2
};

RowCounts countRows(Database& database);
// "zidian1表共有数据:N" CR LF "zidian2表共有数据:M".
QString rowCountsText(const RowCounts& counts);

} // namespace tessaly
