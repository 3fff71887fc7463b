#pragma once

#include "maintenance/MaintenanceRows.h"

#include <vector>

namespace tessaly {

// Positions of `entries` in ascending id, the order the jobs walk zidian1 in;
// entries read with "order by id" come back as they are.
std::vector<std::size_t> indexesById(const std::vector<EntryRow>& entries);

} // namespace tessaly
