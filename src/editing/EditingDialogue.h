#pragma once

#include "editing/NewEntry.h"
#include "editing/NewReading.h"

namespace tessaly {

class UserPort;
class FileChooser;
class Session;

// Whether an editing window closes once its command has run.
enum class AfterCommand { StayOpen, Close };

// Asks whether the window closes now, starting on Yes; a `report`, when given,
// stands above the question with a blank line between.
AfterCommand askToClose(UserPort& user, const QString& report = {});

// The new-character window's save: asks before overwriting (starting on No),
// then says "记录保存成功！". Closes after a save. Throws DatabaseError.
AfterCommand saveNewEntry(Session& session, UserPort& user, const NewEntry& entry);

// The new-reading window's save: asks before overwriting (starting on No),
// saves the row, then offers the upload of its recording and to close the
// window. The row stays saved whatever the upload does. Throws DatabaseError
// and EditRefused (a file that is not readable audio, before anything of it is stored).
AfterCommand saveNewReading(Session& session, UserPort& user, FileChooser& chooser, const NewReading& reading);

// The upload dialogue: the file chooser, then the path prompt with its
// answer as default, the checks and the confirmation loop, then the store.
AfterCommand uploadRecordingOf(Session& session, UserPort& user, FileChooser& chooser, const QString& reading);

} // namespace tessaly
