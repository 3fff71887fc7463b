#pragma once

namespace tessaly {

class Session;

// Whether the learner wants unrecorded readings spoken by the synthetic voice,
// kept in their own file: on when never set or when the file cannot be read.
bool loadSynthesisPreference(const Session& session);
// Saves it; a file that cannot be written keeps it for this run only.
void saveSynthesisPreference(const Session& session, bool on);

} // namespace tessaly
