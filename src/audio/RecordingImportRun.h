#pragma once

namespace tessaly {

class Session;
class UserPort;

// The Data menu's import of the sound folder's recordings into the current
// database: the keeping gate, the title and the progress naming each file as
// it is stored, then the summary in the title and the whole report in a
// message. A stop request ends the import before the next file. Nothing when
// the gate refuses. Throws DatabaseError and RecordingImportError.
void importSoundFolder(Session& session, UserPort& user);

} // namespace tessaly
