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

// What a copy did. A row whose write failed is counted as failed, never as copied.
struct CopyResult {
    qint64 tables = 0; // tables confirmed
    // Rows copied and failed over all tables, and why: one message per
    // failure that ended a batch, a row or a table.
    BulkReport rows;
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
