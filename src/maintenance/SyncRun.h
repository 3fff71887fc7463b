#pragma once

#include "base/Error.h"
#include "maintenance/TableCopy.h"
#include "storage/Database.h"

#include <optional>

namespace tessaly {
class Session;
class UserPort;
}

namespace tessaly::sync {

// A database the copy needs could not be opened; the message names which one and why.
class SyncOpenError : public Error {
public:
    using Error::Error;
};

struct SyncConnections {
    Database source;
    Database target;
};

// Opens both databases of a copy, the target first, whatever database is
// current (the choice stays as it is). Throws SyncOpenError.
SyncConnections openSyncConnections(Session& session, Direction direction);

// What a whole copy ended with.
struct SyncOutcome {
    CopyResult result;
    QString report;
};

SyncOutcome copyBetween(SyncConnections& connections, Direction direction, const CopyOptions& options);

// The copy as the menu runs it: the administrator gate (local to remote
// only), both connections opened before the first question, the recordings
// question (No copies them), one confirmation per table, the title showing the
// start, the running row count and the report, and the report in a message.
// Each batch is shown as progress through its table, closed before the
// report. Nothing when the gate refuses or a database cannot be opened (that
// message is shown).
std::optional<SyncOutcome> runSync(Session& session, Direction direction, UserPort& user);

} // namespace tessaly::sync
