#pragma once

namespace tessaly {

class UserPort;
class Session;

// The Connection menu: make the remote database current after a successful
// probe; make the local file current when it exists. Neither changes the
// current database on failure.
void chooseRemoteDatabase(Session& session, UserPort& user);
void chooseLocalDatabase(Session& session, UserPort& user);

// Counts the rows of the two main tables of the current database and shows
// them (throws DatabaseError).
void showRowCounts(Session& session, UserPort& user);

} // namespace tessaly
