#pragma once

namespace tessaly {

class Dialogs;
class Session;

// Asks the administrator for the latest version and stores it. An answer
// that is not major.minor is refused (EditRefused) and writes nothing.
// Throws DatabaseError.
void askLatestVersion(Session& session, Dialogs& dialogs);

// Refreshes the session's reading gap from config, then asks for a new one
// and stores it. An answer that is not a number ends silently; one outside
// 16 bits is refused with a message. Throws DatabaseError.
void askReadingGap(Session& session, Dialogs& dialogs);

} // namespace tessaly
