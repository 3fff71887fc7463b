/*
 * Connects six maintenance actions of the Data menu to their jobs, each wrapped by guarded with
 * the user port. The three list jobs share one helper lambda that only varies the ListJob kind.
 * The lambdas capture session, user and window by reference, so those objects must outlive these
 * connections.
 */
#include "lookup/ui/MaintenanceWiring.h"

#include "lookup/PriorityReset.h"
#include "maintenance/MaintenanceRun.h"
#include "ports/UserPort.h"
#include "widgets/CommandGuard.h"

#include <QAction>

namespace tessaly {

MaintenanceWiring::MaintenanceWiring(MainWindowPort& window, const MainWindowControls& controls, Session& session,
                                     UserPort& user, QObject* parent)
    : QObject(parent)
{
    const MainWindowActions& actions = controls.actions;
    // The job is captured by value, so each connection keeps its own kind.
    const auto listJob = [&session, &user](ListJob job) {
        return guarded(user, [&session, &user, job] { runListJobShowing(session, user, job); });
    };
    connect(actions.fillListsByReading, &QAction::triggered, this, listJob(ListJob::FromReadings));
    connect(actions.fillListsByMeaning, &QAction::triggered, this, listJob(ListJob::FromMeanings));
    connect(actions.clearLists, &QAction::triggered, this, listJob(ListJob::Clear));
    connect(actions.resetPriorities, &QAction::triggered, this,
            guarded(user, [&session, &user] { resetAllPriorities(session, user); }));
    connect(actions.addMissingPolyphones, &QAction::triggered, this,
            guarded(user, [&session, &window, &user] { addMissingPolyphones(session, window, user); }));
    connect(actions.removeDuplicates, &QAction::triggered, this,
            guarded(user, [&session, &window, &user] { removeDuplicates(session, window, user); }));
}

} // namespace tessaly
