/*
 * Opens the learner's file in the session's data folder, either waiting for it or failing at once
 * while it is busy. Records lookups and plays in its history, each tagged local or remote after
 * the session's current database.
 */
#include "learner/LearnerFile.h"

namespace tessaly {

UserFile openUserFile(const Session& session) { return UserFile::open(session.folder().userFilePath()); }

UserFile openUserFileWithoutWaiting(const Session& session)
{
    return UserFile::open(session.folder().userFilePath(), WhenBusy::FailAtOnce);
}

void recordInHistory(const Session& session, const QString& kind, const QString& text)
{
    // With history off or the text empty, the file is not opened at all.
    if (!session.settings().recordHistory || text.isEmpty())
        return;
    try {
        // The no-wait open means a busy file throws UserFileUnavailable, which the catch below
        // drops.
        openUserFileWithoutWaiting(session).record(kind, text,
                                     session.current() == DatabaseKind::Local ? QStringLiteral("local")
                                                                              : QStringLiteral("remote"),
                                     QDateTime::currentDateTime());
    } catch (const UserFileUnavailable&) {
    }
}

} // namespace tessaly
