#pragma once

#include "maintenance/CopyPlan.h"

#include <vector>

namespace tessaly::test {

// The table copy done the slow, obvious way over in-memory tables: for every
// source row, in order, look the key up in the target as it stands (matching
// as both databases do, first row by id), then add, overwrite or leave the
// row. New rows get the next id after the highest. Returns the rows counted.
qint64 copyRowByRow(std::vector<EntryRow>& target, const std::vector<EntryRow>& source);
qint64 copyRowByRow(std::vector<ReadingRow>& target, const std::vector<ReadingRow>& source,
                    bool copyRecordings);
qint64 copyRowByRow(std::vector<PhraseRuleRow>& target, const std::vector<PhraseRuleRow>& source);
qint64 copyRowByRow(std::vector<ConfigRow>& target, const std::vector<ConfigRow>& source);

// Carries out a plan on an in-memory table as a writer would: updates by id,
// then the inserts in order with the next ids.
void applyPlan(std::vector<EntryRow>& target, const sync::TablePlan<EntryRow>& plan);
void applyPlan(std::vector<ReadingRow>& target, const sync::TablePlan<ReadingRow>& plan,
               bool copyRecordings);
void applyPlan(std::vector<PhraseRuleRow>& target, const sync::TablePlan<PhraseRuleRow>& plan);
void applyPlan(std::vector<ConfigRow>& target, const sync::TablePlan<ConfigRow>& plan);

} // namespace tessaly::test
