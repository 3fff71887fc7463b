#pragma once

// The maintenance jobs done the straightforward way on a real database: one
// lookup per reading or per entry, each row saved on its own, the marked ids
// kept as one growing text. The one-pass jobs must leave the same tables and
// give the same reports; the benchmarks set their times side by side.

#include "storage/Database.h"

#include <QStringList>

namespace tessaly::perrowsql {

struct Run {
    QString report;    // the closing title
    QStringList pane;  // report lines, newest first
};

// `limit` stops the walk after that many rows (readings or entries), so a
// benchmark can time a sample; -1 walks them all.
Run fillListsFromReadings(Database& database, qint64 limit = -1);
Run fillListsFromMeanings(Database& database, qint64 limit = -1);
Run clearLists(Database& database, qint64 limit = -1);
Run completePolyphones(Database& database, qint64 limit = -1);
// Deletes what it finds only when `yes`; the report is the final title, and
// the question asked (if any) is the first element of `questions`.
Run removeDuplicates(Database& database, bool yes, qint64 limit = -1, QStringList* questions = nullptr);

} // namespace tessaly::perrowsql
