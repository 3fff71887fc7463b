#pragma once

namespace tessaly {

class UserPort;
class Session;

// Asks the administrator for the latest version and stores it. An answer
// that is not major.minor is refused (EditRefused) and writes nothing.
// Throws DatabaseError.
void askLatestVersion(Session& session, UserPort& user);

// Refreshes the session's reading gap from config, then asks for a new one
// and stores it. An answer that is not a number ends silently; one outside
// 16 bits is refused with a message. Throws DatabaseError.
void askReadingGap(Session& session, UserPort& user);

} // namespace tessaly
