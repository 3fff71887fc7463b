/*
 * Runs the sound-folder import for the current session. Once the keeping gate passes, it counts
 * the folder's WAV files, imports them while retitling the window and advancing the progress bar
 * for each file, and then shows the summary and the full report.
 */
#include "audio/RecordingImportRun.h"

#include "audio/RecordingImport.h"
#include "ports/UserPort.h"
#include "session/Session.h"

namespace tessaly {

void importSoundFolder(Session& session, UserPort& user)
{
    if (!session.passAdministrator(session.current(), AdminGate::Form::Keeping, user))
        return;
    const QString folder = session.folder().soundFolder();
    // Counted once before the import, so the bar's total stays fixed while files are examined.
    const qint64 fileCount = recordingFilesIn(folder).count();
    Database database = session.openCurrentDatabase();
    RecordingImportReport report;
    {
        const ProgressShown shown(user);
        report = importRecordings(
            database, folder,
            [&](qint64 examined, qint64 imported, const QString& name) {
                const QString title = importProgressTitle(imported, name);
                user.setTitle(title);
                user.showProgress(examined, fileCount, title + QStringLiteral("\n%1 / %2").arg(examined).arg(fileCount));
            },
            [&user] { return user.stopRequested(); });
    }
    user.setTitle(report.summary());
    user.message(report.text());
}

} // namespace tessaly
