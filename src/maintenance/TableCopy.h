#pragma once

#include "base/BulkReport.h"
#include "maintenance/SyncTexts.h"

#include <QStringList>

#include <functional>

namespace tessaly {
class Database;
}

namespace tessaly::sync {

// How far the copy has come, after each batch written.
struct CopyProgress {
    Table table = Table::Zidian1;
    qint64 tableRowsDone = 0;  // rows of this table counted so far
    qint64 tableRowsTotal = 0; // rows of this table the copy counts when nothing fails
    qint64 rowsCounted = 0;    // the running total over the run's tables
};

struct CopyOptions {
    bool copyRecordings = false;
    // Asked once per table, in the copy's order; false skips the table.
    std::function<bool(Table)> confirm;
    std::function<void(const CopyProgress&)> progress;
};

// A table the copy could not read, or whose writes it could not complete:
// none of its rows is copied.
struct FailedTable {
    Table table = Table::Zidian1;
    QString reason;
    bool operator==(const FailedTable&) const = default;
};

// What a copy did. A row whose write failed is counted as failed, never as
// copied; a table that failed is never counted as copied.
struct CopyResult {
    qint64 tables = 0; // tables copied whole or with some rows failed
    // Rows copied and failed over all tables, with the causes of the failed ones.
    BulkReport rows;
    QList<FailedTable> failedTables;

    // `rowsLost` rows of the table counted as failed (none when it could not
    // be read, as then nobody knows how many it has), for `reason`.
    void failTable(Table table, const QString& reason, qint64 rowsLost)
    {
        failedTables.append({table, reason});
        rows.rowsFailed(rowsLost, reason);
    }
    // Every confirmed table copied and every row written.
    bool complete() const { return rows.failed() == 0 && failedTables.isEmpty(); }
};

// Copies the four dictionary tables from `source` into `target`, whichever
// database each is: each table read once on either side, decided in memory
// (the rules of CopyPlan.h) and written in batches. While a table is copied
// its target table is held against this program's other writers, so a key
// another writer adds meanwhile is found, not duplicated. A batch that fails
// is retried row by row; a table whose transaction cannot be completed is
// left as it was, its rows counted as failed. Never throws DatabaseError.
CopyResult copyTables(Database& source, Database& target, const CopyOptions& options);

} // namespace tessaly::sync
