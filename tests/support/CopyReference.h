#pragma once

#include "maintenance/CopyPlan.h"

#include <vector>

namespace tessaly::test {

// The table copy done the slow, obvious way over in-memory tables: for every
// source row, in order, look the key up in the target as it stands (matching
// as both databases do, first row by id), then add, overwrite or leave the
// row. New rows get the next id after the highest. Returns the rows counted.
qint64 copyRowByRow(std::vector<sync::Zidian1Row>& target, const std::vector<sync::Zidian1Row>& source);
qint64 copyRowByRow(std::vector<sync::Zidian2Row>& target, const std::vector<sync::Zidian2Row>& source,
                    bool copyRecordings);
qint64 copyRowByRow(std::vector<sync::Zidian3Row>& target, const std::vector<sync::Zidian3Row>& source);
qint64 copyRowByRow(std::vector<sync::ConfigRow>& target, const std::vector<sync::ConfigRow>& source);

// Carries out a plan on an in-memory table as a writer would: updates by id,
// then the inserts in order with the next ids.
void applyPlan(std::vector<sync::Zidian1Row>& target, const sync::TablePlan<sync::Zidian1Row>& plan);
void applyPlan(std::vector<sync::Zidian2Row>& target, const sync::TablePlan<sync::Zidian2Row>& plan,
               bool copyRecordings);
void applyPlan(std::vector<sync::Zidian3Row>& target, const sync::TablePlan<sync::Zidian3Row>& plan);
void applyPlan(std::vector<sync::ConfigRow>& target, const sync::TablePlan<sync::ConfigRow>& plan);

} // namespace tessaly::test
