#pragma once

#include "storage/Database.h"

namespace tessaly {

// Creates the four dictionary tables in an empty database of either kind and
// adds the one settings row (ver = this program's version, gap 450 ms, empty
// scenario text), so that a new remote database counts as reachable.
void createDictionary(Database& database);

} // namespace tessaly
