#include "lookup/ui/MaintenanceWiring.h"

#include "maintenance/MaintenanceRows.h"
#include "maintenance/ui/JobProgressDialog.h"
#include "lookup/CommonReading.h"
#include "platform/Dialogs.h"
#include "ports/MainWindowPort.h"
#include "session/Session.h"
#include "widgets/CommandGuard.h"

#include <QAction>
#include <QCoreApplication>

namespace tessaly {

MaintenanceWiring::MaintenanceWiring(MainWindowPort& window, const MainWindowControls& controls,
                                         Session& session, Dialogs& dialogs, QObject* parent)
    : QObject(parent), window_(window), session_(session), dialogs_(dialogs)
{
    const MainWindowActions& actions = controls.actions;
    connect(actions.fillListsByReading, &QAction::triggered, this,
            guarded(dialogs, [this] { runListJob(ListJob::FromReadings); }));
    connect(actions.fillListsByMeaning, &QAction::triggered, this,
            guarded(dialogs, [this] { runListJob(ListJob::FromMeanings); }));
    connect(actions.clearLists, &QAction::triggered, this, guarded(dialogs, [this] { runListJob(ListJob::Clear); }));
    connect(actions.resetPriorities, &QAction::triggered, this,
            guarded(dialogs, [this] { resetPriorities(); }));
    connect(actions.addMissingPolyphones, &QAction::triggered, this,
            guarded(dialogs, [this] { addMissingPolyphones(); }));
    connect(actions.removeDuplicates, &QAction::triggered, this,
            guarded(dialogs, [this] { removeDuplicates(); }));
}

JobProgress MaintenanceWiring::showProgress(JobProgressDialog& dialog)
{
    // Each batch lets the window repaint, so the title is seen moving.
    QCoreApplication::processEvents();
    return [this, &dialog](qint64 done, qint64 total, const QString& title) {
        window_.setTitle(title);
        dialog.show(title, done, total);
        QCoreApplication::processEvents();
    };
}

std::unique_ptr<JobProgressDialog> MaintenanceWiring::progressDialog() const
{
    // Only a job that lasts more than a moment shows it.
    return std::make_unique<JobProgressDialog>(qobject_cast<QWidget*>(parent()), 500);
}

void MaintenanceWiring::runListJob(ListJob job)
{
    if (!session_.gate().pass(AdminGate::Form::Keeping, dialogs_))
        return;
    CharacterListOutcome outcome;
    {
        Database database = session_.openCurrentDatabase();
        window_.setTitle(characterListStartTitle());
        const auto dialog = progressDialog();
        outcome = tessaly::runListJob(database, job, showProgress(*dialog));
    }
    window_.setTitle(outcome.report());
    dialogs_.message(outcome.report());
}

void MaintenanceWiring::resetPriorities()
{
    if (!session_.gate().pass(AdminGate::Form::Clearing, dialogs_))
        return;
    qint64 count = 0;
    {
        Database database = session_.openCurrentDatabase();
        window_.setTitle(QStringLiteral("正在设置....."));
        count = tessaly::resetPriorities(database, [this](qint64 id, const QString& character) {
            window_.setTitle(QString::number(id) + QStringLiteral(")正在处理 ") + character);
        });
    }
    window_.setTitle(resetPrioritiesReport(count));
    dialogs_.message(resetPrioritiesReport(count));
}

void MaintenanceWiring::addMissingPolyphones()
{
    if (!session_.gate().pass(AdminGate::Form::Clearing, dialogs_))
        return;
    PolyphoneOutcome outcome;
    {
        Database database = session_.openCurrentDatabase();
        window_.setTitle(polyphoneStartTitle());
        window_.setPaneText(QString());
        const auto dialog = progressDialog();
        outcome = runPolyphoneCompletion(database, showProgress(*dialog));
    }
    window_.setPaneText(reportPaneText(outcome.reportLines));
    window_.setTitle(outcome.report());
    dialogs_.message(outcome.report());
}

void MaintenanceWiring::removeDuplicates()
{
    if (!session_.gate().pass(AdminGate::Form::Clearing, dialogs_))
        return;
    Database database = session_.openCurrentDatabase();
    window_.setTitle(duplicateStartTitle());
    window_.setPaneText(QString());
    QCoreApplication::processEvents();
    const DuplicateOutcome found = findDuplicateEntries(database);
    window_.setPaneText(reportPaneText(found.reportLines));
    if (found.found() > 0
        && dialogs_.askYesNo(found.question(), duplicateQuestionTitle(), DefaultAnswer::No)) {
        const auto dialog = progressDialog();
        deleteDuplicates(database, found, showProgress(*dialog));
    }
    window_.setTitle(found.finalTitle());
    dialogs_.message(found.finalTitle());
}

} // namespace tessaly
