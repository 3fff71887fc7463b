/*
 * Connects the two sync actions to runSync, each with its direction fixed and the run wrapped by
 * guarded.
 */
#include "lookup/ui/SyncWiring.h"

#include "maintenance/SyncRun.h"
#include "ports/UserPort.h"
#include "widgets/CommandGuard.h"

#include <QAction>

namespace tessaly {

SyncWiring::SyncWiring(const MainWindowControls& controls, Session& session, UserPort& user, QObject* parent)
    : QObject(parent)
{
    // Builds one slot per direction; session and user are captured by reference and must outlive
    // the connections.
    const auto copy = [&session, &user](sync::Direction direction) {
        // The title and the message box show the report.
        return guarded(user, [&session, &user, direction] { sync::runSync(session, direction, user); });
    };
    connect(controls.actions.syncLocalToRemote, &QAction::triggered, this, copy(sync::Direction::LocalToRemote));
    connect(controls.actions.syncRemoteToLocal, &QAction::triggered, this, copy(sync::Direction::RemoteToLocal));
}

} // namespace tessaly
