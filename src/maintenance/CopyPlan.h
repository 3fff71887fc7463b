#pragma once

#include "storage/ConfigTable.h"
#include "storage/EntryTable.h"
#include "storage/PhraseRuleTable.h"
#include "storage/ReadingTable.h"

#include <vector>

namespace tessaly::sync {

// One write the target gets: the final values of one row after every source
// row that reached it, and how many counted source rows those were (when the
// write fails, they are the rows not copied).
template <class Row>
struct PlannedWrite {
    // For an update, `values.id` is the target id; for an insert it is 0. A
    // zidian2 write carries `du` only with the recordings flag.
    Row values;
    qint64 sourceRows = 0;
};

// Everything the copy of one table does to the target, decided in memory.
// Applying `updates` (any order) and then `inserts` in their order gives the
// same table as copying the source rows one at a time: the inserts are in the
// order their rows first appear in the source, so the target's new ids grow
// the same way.
template <class Row>
struct TablePlan {
    std::vector<PlannedWrite<Row>> inserts;
    std::vector<PlannedWrite<Row>> updates; // one per target row, by ascending id
    qint64 counted = 0; // source rows the run counts for this table

    // Counted rows that need no write: a found row that already holds the values.
    qint64 countedWithoutWrite() const
    {
        qint64 written = 0;
        for (const auto& write : inserts)
            written += write.sourceRows;
        for (const auto& write : updates)
            written += write.sourceRows;
        return counted - written;
    }
};

struct Zidian2Options {
    // The recordings flag: `du` is written to every row written.
    bool copyRecordings = false;
    // Whether the target rows given hold their recordings; when they do not,
    // a found row's recording is written whether or not it differs.
    bool targetRecordingsLoaded = false;
};

// Each planner takes the source rows in source order and the target's rows
// (any order; the lowest id is a key's first row). Keys match as both
// databases compare them (asciiFolded); a NULL key column matches NULL, as
// equal keys do, so a repeated copy adds nothing.

// zidian1, keyed by xin and pinyin: a found entry stays as it is and is not
// counted; a missing one is added with the first source row's values.
TablePlan<EntryRow> planZidian1(const std::vector<EntryRow>& source, const std::vector<EntryRow>& target);

// zidian2, keyed by yin: the key's first row takes xin, yin and intro (and du
// with the recordings flag) of the last source row of that key; all counted.
TablePlan<ReadingRow> planZidian2(const std::vector<ReadingRow>& source, const std::vector<ReadingRow>& target,
                                  Zidian2Options options);

// zidian3, keyed by all three columns: found rows are saved again with the
// source's spelling (so only a case difference is written), all counted.
TablePlan<PhraseRuleRow> planZidian3(const std::vector<PhraseRuleRow>& source, const std::vector<PhraseRuleRow>& target);

// config: every source row overwrites the first target row, added when the
// target has none; all counted, the last row's values stay.
TablePlan<ConfigRow> planConfig(const std::vector<ConfigRow>& source, const std::vector<ConfigRow>& target);

} // namespace tessaly::sync
