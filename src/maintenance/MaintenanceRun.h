#pragma once

#include "maintenance/MaintenanceJobs.h"

namespace tessaly {

class MainWindowPort;
class Session;
class UserPort;

// The administrator's maintenance jobs as the Data menu runs them: the gate
// (keeping for the list jobs, clearing for the others), the current database,
// the start title, the progress of each batch, then the report in the title
// and in a message. Nothing runs when the gate refuses. Throw DatabaseError
// and MaintenanceError.

// Builds, extends or empties the character lists of the readings.
void runListJobShowing(Session& session, UserPort& user, ListJob job);

// Adds the entries that meaning texts announce; the pane lists them.
void addMissingPolyphones(Session& session, MainWindowPort& window, UserPort& user);

// Lists the repeated entries in the pane and deletes them once confirmed
// (the question starts on No).
void removeDuplicates(Session& session, MainWindowPort& window, UserPort& user);

} // namespace tessaly
