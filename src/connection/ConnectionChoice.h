#pragma once

namespace tessaly {

class Dialogs;
class Session;

// The Connection menu: make the remote database current after a successful
// probe; make the local file current when it exists. Neither changes the
// current database on failure.
void chooseRemoteDatabase(Session& session, Dialogs& dialogs);
void chooseLocalDatabase(Session& session, Dialogs& dialogs);

// Counts the rows of the two main tables of the current database and shows
// them (throws DatabaseError).
void showRowCounts(Session& session, Dialogs& dialogs);

} // namespace tessaly
