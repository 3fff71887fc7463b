#pragma once

#include "audio/ReadingChoice.h"
#include "storage/Database.h"

#include <QString>

namespace tessaly {

// A phrase as a rule stores it: its first kLongestPhrase characters, without
// apostrophes and double quotes.
QString cleanPhrase(const QString& typed);

// Throws EditRefused unless `phrase` (cleaned) makes a rule for `character`:
// from two to six characters, containing the character.
void checkPhraseRule(const QString& character, const QString& phrase);

// The reading `character` has that `typed` names, as the character's entries
// spell it (ASCII case aside, as readings compare). Throws EditRefused naming
// the readings the character has when it has none such, or DatabaseError.
// The window offers only the character's own readings; a typed one is checked.
QString ownReadingOf(Database& database, const QString& character, const QString& typed);

enum class SavedPhraseRule { Added, Replaced };

// Stores the reading of `character` in `phrase` (cleaned): the first rule of
// that character and phrase gets the reading, or a new rule is added.
// Throws EditRefused (see checkPhraseRule; an empty reading) or DatabaseError.
SavedPhraseRule savePhraseRule(Database& database, const QString& character, const QString& phrase,
                               const QString& reading);

} // namespace tessaly
