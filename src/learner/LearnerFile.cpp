#include "learner/LearnerFile.h"

namespace tessaly {

UserFile openUserFile(const Session& session) { return UserFile::open(session.folder().userFilePath()); }

void recordInHistory(const Session& session, const QString& kind, const QString& text)
{
    if (!session.settings().recordHistory || text.isEmpty())
        return;
    try {
        openUserFile(session).record(kind, text,
                                     session.current() == DatabaseKind::Local ? QStringLiteral("local")
                                                                              : QStringLiteral("remote"),
                                     QDateTime::currentDateTime());
    } catch (const UserFileUnavailable&) {
    }
}

} // namespace tessaly
