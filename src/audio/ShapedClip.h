#pragma once

#include "audio/ClipConverter.h"
#include "learner/PlaybackPreferences.h"
#include "platform/ClipSource.h"
#include "storage/UserFile.h"

#include <optional>

namespace tessaly {

// The levelling gains of recordings, kept in the learner's file (opened once,
// never waiting for it while another program holds it); where it cannot be
// opened or written each gain is measured afresh.
class LoudnessLevels {
public:
    explicit LoudnessLevels(const Session& session);
    float gainFor(const QByteArray& bytes);

private:
    std::optional<UserFile> file_;
};

// The shape that plays `bytes` as `preferences` ask: at their tempo and, when
// levelling, with the gain kept for the recording in the learner's file.
ClipShape clipShapeFor(const Session& session, const PlaybackPreferences& preferences, const QByteArray& bytes);

// Opens recordings for the sound device as the learner's saved preferences
// say at the time of each clip, so a change in the window applies to the next click.
ClipOpener learnerClipOpener(const Session& session);
// Opens them as `preferences` say, whatever was saved.
ClipOpener clipOpenerWith(const Session& session, const PlaybackPreferences& preferences);

} // namespace tessaly
