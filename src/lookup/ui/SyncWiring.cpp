#include "lookup/ui/SyncWiring.h"

#include "maintenance/SyncRun.h"
#include "maintenance/ui/JobProgressDialog.h"
#include "ports/MainWindowPort.h"
#include "session/Session.h"
#include "widgets/CommandGuard.h"

#include <QAction>

#include <memory>

namespace tessaly {

SyncWiring::SyncWiring(MainWindowPort& port, const MainWindowControls& controls, Session& session,
                           Dialogs& dialogs, QWidget* window)
    : QObject(window), port_(port), window_(window), session_(session), dialogs_(dialogs)
{
    connect(controls.actions.syncLocalToRemote, &QAction::triggered, this,
            guarded(dialogs, [this] { copy(sync::Direction::LocalToRemote); }));
    connect(controls.actions.syncRemoteToLocal, &QAction::triggered, this,
            guarded(dialogs, [this] { copy(sync::Direction::RemoteToLocal); }));
}

void SyncWiring::copy(sync::Direction direction)
{
    // Shown from the first batch on, after the questions.
    std::unique_ptr<JobProgressDialog> progress;
    const sync::SyncWindow window{
        dialogs_,
        [this](const QString& title) { port_.setTitle(title); },
        [&](const sync::CopyProgress& step) {
            if (!progress) {
                progress = std::make_unique<JobProgressDialog>(window_, 0);
                progress->setObjectName(QStringLiteral("syncProgress"));
            }
            progress->show(QStringLiteral("%1\n%2 / %3")
                               .arg(sync::tableName(step.table))
                               .arg(step.tableRowsDone)
                               .arg(step.tableRowsTotal),
                           step.tableRowsDone, step.tableRowsTotal);
        },
        [&] { progress.reset(); },
    };
    // The title and the message box show the report.
    sync::runSync(session_, direction, window);
}

} // namespace tessaly
