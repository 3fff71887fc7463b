#pragma once

#include "maintenance/MaintenanceRows.h"

#include <vector>

namespace tessaly {

struct DuplicateOutcome {
    std::vector<qint64> duplicateIds; // to delete once confirmed, in the order found
    qint64 searched = 0;              // entries visited
    QStringList reportLines;          // newest first, e.g. "艾→准备删除重复字 ID:9"

    qint64 found() const { return qint64(duplicateIds.size()); }
    // The confirmation asked before deleting; only asked when something was found.
    QString question() const;
    // The title after the question (answered either way), or when nothing was
    // found; the closing message box shows it too.
    QString finalTitle() const;
};

// Finds every entry that repeats an earlier entry's character and reading
// (compared without regard to ASCII case), keeping the lowest id of each
// group. An entry without a character or reading repeats nothing. `entries`
// may come in any order; they are taken by ascending id.
DuplicateOutcome findDuplicates(const std::vector<EntryRow>& entries);

QString duplicateStartTitle();
QString duplicateQuestionTitle();

} // namespace tessaly
