/*
 * Builds the shape a recording is opened with, taking the tempo from the playback preferences and,
 * when levelling is on, a gain looked up through the learner's file. It then wraps that shape into
 * clip openers for the sound device.
 */
#include "audio/ShapedClip.h"

#include "audio/Loudness.h"
#include "learner/LearnerFile.h"

namespace tessaly {

LoudnessLevels::LoudnessLevels(const Session& session)
{
    // An unavailable learner file is not an error here: file_ stays empty, and gainFor then passes
    // null to levellingGainFor.
    try {
        file_.emplace(openUserFileWithoutWaiting(session));
    } catch (const UserFileUnavailable&) {
    }
}

float LoudnessLevels::gainFor(const QByteArray& bytes) { return levellingGainFor(file_ ? &*file_ : nullptr, bytes); }

ClipShape clipShapeFor(const Session& session, const PlaybackPreferences& preferences, const QByteArray& bytes)
{
    ClipShape shape;
    shape.tempo = preferences.tempo;
    // A new LoudnessLevels is built on each call, so the learner's file is opened once per clip.
    // Without levelling, the gain keeps ClipShape's default.
    if (preferences.levelLoudness)
        shape.gain = LoudnessLevels(session).gainFor(bytes);
    return shape;
}

ClipOpener learnerClipOpener(const Session& session)
{
    // The lambda holds the session by reference, so the session must outlive the returned opener.
    // The preferences are reloaded from the session on every clip.
    return [&session](const QByteArray& bytes) {
        return ClipConverter::openShaped(bytes, clipShapeFor(session, loadPlaybackPreferences(session), bytes));
    };
}

ClipOpener clipOpenerWith(const Session& session, const PlaybackPreferences& preferences)
{
    // The preferences are copied into the lambda, so later changes to the caller's object do not
    // reach it. The session is still held by reference.
    return [&session, preferences](const QByteArray& bytes) {
        return ClipConverter::openShaped(bytes, clipShapeFor(session, preferences, bytes));
    };
}

} // namespace tessaly
