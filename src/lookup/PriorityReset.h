#pragma once

namespace tessaly {

class Session;
class UserPort;

// The Data menu's reset of every reading priority: the clearing gate, the
// title naming each entry as it is written, then the count in the title and
// in a message. Nothing when the gate refuses. Throws DatabaseError.
void resetAllPriorities(Session& session, UserPort& user);

} // namespace tessaly
