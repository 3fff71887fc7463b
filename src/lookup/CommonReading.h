#pragma once

#include "storage/Database.h"

#include <functional>
#include <optional>

namespace tessaly {

// Makes entry `entryId` the common reading of its own character: yx 1 there,
// 0 in every other entry of that character. Returns the character, or
// nullopt when no entry has that id (then nothing is written).
[[nodiscard]] std::optional<QString> setCommonReading(Database& database, qint64 entryId);

// The same for the first entry (lowest id) of `character` with `reading`;
// returns its id, or nullopt when the character has no such entry (then
// nothing is written).
[[nodiscard]] std::optional<qint64> setCommonReadingOf(Database& database, const QString& character,
                                                       const QString& reading);

// What resetting the priorities reports: how many entries were written.
QString resetPrioritiesReport(qint64 count);

// Sets yx to 0 in every entry, in id order, telling `progress` (when given)
// each entry before it is written; returns how many entries were written.
[[nodiscard]] qint64 resetPriorities(Database& database,
                       const std::function<void(qint64 id, const QString& character)>& progress);

} // namespace tessaly
