#pragma once

#include "base/Error.h"
#include "maintenance/TableCopy.h"
#include "storage/Database.h"

#include <functional>
#include <optional>

namespace tessaly {
class Dialogs;
class Session;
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
// `progress` also gets each batch. Nothing when the gate refuses or a
// database cannot be opened (that message is shown).
struct SyncWindow {
    Dialogs& dialogs;
    std::function<void(const QString&)> setTitle;
    std::function<void(const CopyProgress&)> progress;
    std::function<void()> copied; // before the report, so a progress display can close
};
std::optional<SyncOutcome> runSync(Session& session, Direction direction, const SyncWindow& window);

} // namespace tessaly::sync
