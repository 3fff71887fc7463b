#pragma once

#include "session/Session.h"
#include "storage/UserFile.h"

namespace tessaly {

// The learner's own file of the session's data folder (throws UserFileUnavailable).
UserFile openUserFile(const Session& session);
// The same for what a lookup or a sound keeps by the way (history, loudness):
// while another program holds the file, its statements fail at once, so the
// lookup or the sound is never kept waiting; what was to be kept is dropped.
UserFile openUserFileWithoutWaiting(const Session& session);

// Records a lookup ("lookup", the character) or a reading played ("play", the
// reading) from the current database, unless the settings turn history off.
// A file that cannot be written, or is busy, costs the dictionary nothing:
// the entry is dropped without a word.
void recordInHistory(const Session& session, const QString& kind, const QString& text);

// The name of the list a character goes to when none is named.
inline QString defaultWordList() { return QStringLiteral("生字本"); }

} // namespace tessaly
