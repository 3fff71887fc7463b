#pragma once

#include <QString>

namespace tessaly {

class Session;
class UserPort;

// Adds the reading selected in the pane to `character` as a new reading of it,
// once the user agrees. An empty selection is said; one that holds no reading
// does nothing. True when the character's lookup should be shown again.
bool createPolyphoneFromSelection(Session& session, UserPort& user, const QString& character,
                                  const QString& selection);

// Stores the scenario text in the current database and says so.
void saveScenario(Session& session, UserPort& user, const QString& text);

} // namespace tessaly
