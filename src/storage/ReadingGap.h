#pragma once

#include "storage/Database.h"

namespace tessaly {

// The gap between syllables read aloud, from the first config row: the default
// 450 ms when there is no row, the value is null or it does not fit 16 bits.
// Throws DatabaseError when config cannot be read.
qint16 readReadingGap(Database& database);

} // namespace tessaly
