/*
 * Connects the maintenance jobs to the user interface. Each entry point passes the administrator
 * gate, opens the current database, keeps a ProgressShown alive while the job runs, and sends the
 * batch progress to both the title and the progress display. It then reports the outcome. The
 * inner braces end ProgressShown, and for the first two jobs the database too, before the report
 * or the question appears.
 */
#include "maintenance/MaintenanceRun.h"

#include "maintenance/MaintenanceRows.h"
#include "ports/MainWindowPort.h"
#include "ports/UserPort.h"
#include "session/Session.h"

namespace tessaly {

namespace {

// A batch's title goes to the title and the progress display alike.
BatchProgress shownTo(UserPort& user)
{
    // Captures `user` by reference, so the callback must not outlive the job call it is handed to.
    return [&user](qint64 done, qint64 total, const QString& title) {
        user.setTitle(title);
        user.showProgress(done, total, title);
    };
}

// The start title, shown before the job reads its tables.
void start(UserPort& user, const QString& title)
{
    user.setTitle(title);
    // Shows the display before any count is known, as 0 of 0.
    user.showProgress(0, 0, title);
}

void report(UserPort& user, const QString& text)
{
    user.setTitle(text);
    user.message(text);
}

} // namespace

void runListJobShowing(Session& session, UserPort& user, ListJob job)
{
    if (!session.passAdministrator(session.current(), AdminGate::Form::Keeping, user))
        return;
    CharacterListOutcome outcome;
    {
        Database database = session.openCurrentDatabase();
        const ProgressShown shown(user);
        start(user, characterListStartTitle());
        outcome = runListJob(database, job, shownTo(user));
    }
    report(user, outcome.report());
}

void addMissingPolyphones(Session& session, MainWindowPort& window, UserPort& user)
{
    // Adding entries uses the Clearing gate, not the Keeping gate of the list jobs.
    if (!session.passAdministrator(session.current(), AdminGate::Form::Clearing, user))
        return;
    PolyphoneOutcome outcome;
    {
        Database database = session.openCurrentDatabase();
        const ProgressShown shown(user);
        // Empties the pane first so an earlier report does not stay visible during the run.
        window.setPaneText(QString());
        start(user, polyphoneStartTitle());
        outcome = runPolyphoneCompletion(database, shownTo(user));
    }
    window.setPaneText(reportPaneText(outcome.reportLines));
    report(user, outcome.report());
}

void removeDuplicates(Session& session, MainWindowPort& window, UserPort& user)
{
    if (!session.passAdministrator(session.current(), AdminGate::Form::Clearing, user))
        return;
    Database database = session.openCurrentDatabase();
    DuplicateOutcome found;
    {
        // Closed before the question, which must not sit under it.
        const ProgressShown shown(user);
        window.setPaneText(QString());
        start(user, duplicateStartTitle());
        found = findDuplicateEntries(database);
    }
    window.setPaneText(reportPaneText(found.reportLines));
    // Asks only when something was found. Declining, or finding nothing, still ends with
    // finalTitle.
    if (found.found() > 0 && user.askYesNo(found.question(), duplicateQuestionTitle(), DefaultAnswer::No)) {
        const ProgressShown shown(user);
        // The deleted count is dropped here; the closing text comes from `found`.
        deleteDuplicates(database, found, shownTo(user));
    }
    report(user, found.finalTitle());
}

} // namespace tessaly
