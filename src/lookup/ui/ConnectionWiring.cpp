/*
 * Hooks the Connection menu's two database choices and the row count to guarded commands, and
 * keeps the two choices' ticks in step with the session's current database.
 */
#include "lookup/ui/ConnectionWiring.h"

#include "connection/ConnectionChoice.h"
#include "session/Session.h"
#include "ports/UserPort.h"
#include "widgets/CommandGuard.h"

#include <QAction>

namespace tessaly {

ConnectionWiring::ConnectionWiring(const MainWindowControls& controls, Session& session, UserPort& user,
                                       QObject* parent)
    : QObject(parent), controls_(controls), session_(session)
{
    const MainWindowActions& actions = controls.actions;
    connect(actions.useRemote, &QAction::triggered, this, guarded(user, [this, &user] {
                chooseRemoteDatabase(session_, user);
                // Redrawn after each choice, so the ticks follow what the session ended on rather
                // than the click.
                showTicks();
            }));
    connect(actions.useLocal, &QAction::triggered, this, guarded(user, [this, &user] {
                chooseLocalDatabase(session_, user);
                showTicks();
            }));
    connect(actions.countRows, &QAction::triggered, this,
            guarded(user, [this, &user] { showRowCounts(session_, user); }));
    // Drawn once at start, so the menu shows the database the session already has.
    showTicks();
}

void ConnectionWiring::showTicks()
{
    // A failed choice leaves the current database as it was; the ticks show it either way.
    controls_.actions.useRemote->setChecked(session_.current() == DatabaseKind::Remote);
    controls_.actions.useLocal->setChecked(session_.current() == DatabaseKind::Local);
}

} // namespace tessaly
