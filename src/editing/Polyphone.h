#pragma once

#include "storage/Database.h"

#include <QString>

namespace tessaly {

// A reading shorter than this is no reading (a letter, a stray bracket).
inline constexpr qsizetype kShortestReading = 2;

enum class PolyphoneCreation {
    Created,
    ReadingExists, // the character has that reading already: nothing written
    NoTemplate,    // the character has no entry to copy: nothing written
};

// Adds the entry of `character` with `reading`, copying the meaning, examples
// and excerpts of the character's first entry (lowest id), not common.
// Throws DatabaseError.
PolyphoneCreation createPolyphone(Database& database, const QString& character, const QString& reading);

// What the editor is told about an outcome.
QString polyphoneCreationText(PolyphoneCreation outcome, const QString& character, const QString& reading);

} // namespace tessaly
