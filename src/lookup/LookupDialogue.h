#pragma once

#include "lookup/CharacterLookup.h"

#include <QString>
#include <optional>

namespace tessaly {

class Session;
class UserPort;

// The lookup of what was typed, as the main window runs it: nothing typed is
// said and gives nullopt; otherwise the title names the character while it is
// read, and a database error is shown and taken as a character without entries.
std::optional<CharacterLookupResult> lookUpTyped(Session& session, UserPort& user, const QString& typed);

// What setting the common reading asks of the window afterwards.
struct CommonReadingOutcome {
    bool lookUpAgain = false;
    // The character to put in the character box, when the box does not start with it.
    std::optional<QString> character;
};

// Makes the entry of the selected slot (`entryId`; none when no slot shown
// is selected) the common reading of its character, saying how it went.
CommonReadingOutcome setSelectedCommonReading(Session& session, UserPort& user, std::optional<qint64> entryId,
                                              const QString& typed);

} // namespace tessaly
