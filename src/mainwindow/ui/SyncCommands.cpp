/*
 * Wires the two synchronisation actions to copy, one for each direction. copy packs callbacks for
 * the title, for dialogs and for a progress dialog into a sync::SyncWindow and hands it to
 * sync::runSync. The window widget is the QObject parent, so these commands are destroyed with the
 * window.
 */
#include "mainwindow/ui/SyncCommands.h"

#include "maintenance/SyncRun.h"
#include "maintenance/ui/SyncProgressDialog.h"
#include "ports/MainWindowPort.h"
#include "storage/Session.h"
#include "widgets/CommandGuard.h"

#include <QAction>

#include <memory>

namespace tessaly {

SyncCommands::SyncCommands(MainWindowPort& port, const MainWindowControls& controls, Session& session,
                           Dialogs& dialogs, QWidget* window)
    : QObject(window), port_(port), window_(window), session_(session), dialogs_(dialogs)
{
    connect(controls.actions.syncLocalToRemote, &QAction::triggered, this,
            guarded(dialogs, [this] { copy(sync::Direction::LocalToRemote); }));
    connect(controls.actions.syncRemoteToLocal, &QAction::triggered, this,
            guarded(dialogs, [this] { copy(sync::Direction::RemoteToLocal); }));
}

void SyncCommands::copy(sync::Direction direction)
{
    // Shown from the first batch on, after the questions.
    std::unique_ptr<SyncProgressDialog> progress;
    // The title getter and setter go through the port. The progress and close callbacks share the
    // local progress pointer by reference.
    const sync::SyncWindow window{
        dialogs_,
        [this](const QString& title) { port_.setTitle(title); },
        [this] { return port_.title(); },
        [&](const sync::CopyProgress& step) {
            // The dialog is created on the first progress step, so questions asked before copying
            // begins are not covered by it.
            if (!progress)
                progress = std::make_unique<SyncProgressDialog>(window_);
            progress->showProgress(step);
        },
        [&] { progress.reset(); },
    };
    // [[maybe_unused]]: the title and the message box have shown the report.
    [[maybe_unused]] const auto outcome = sync::runSync(session_, direction, window);
}

} // namespace tessaly
