/*
 * Plays the reading's clip from the current database. It takes the first stored row, lets
 * clipOfReading choose between that recording and the synthetic voice, shows a title on the
 * caller's port, then writes the clip to the scratch file and hands the path to the sound output.
 * playShowingTitle adds a history entry only when a clip started.
 */
#include "audio/PlayRecording.h"

#include "audio/ReadingClip.h"
#include "audio/WavStream.h"
#include "learner/LearnerFile.h"

#include "platform/DataFolder.h"
#include "platform/ScratchFile.h"
#include "platform/SoundOutput.h"
#include "ports/UserPort.h"
#include "session/Session.h"
#include "storage/ReadingTable.h"


namespace tessaly {

std::optional<ReadingRow> fetchStoredRecording(Database& database, const QString& reading)
{
    std::optional<ReadingRow> first = ReadingTable(database).firstOf(reading);
    // A NULL recording is reported like a missing row, so callers cannot tell the two apart.
    if (!first || !first->recording)
        return std::nullopt;
    return first;
}

std::optional<QByteArray> fetchRecording(Database& database, const QString& reading)
{
    std::optional<ReadingRow> stored = fetchStoredRecording(database, reading);
    if (!stored)
        return std::nullopt;
    return std::move(stored->recording);
}

PlaybackOutcome playThroughScratchFile(const DataFolder& folder, SoundOutput& sound, const QByteArray& bytes)
{
    const QString path = folder.scratchClipPath();
    if (!writeScratchFile(path, bytes))
        return PlaybackOutcome::ScratchFileNotWritten;
    // NoDevice leaves the switch and reaches the final return, as would any value not listed.
    switch (sound.playFile(path)) {
    case SoundStart::Playing:
        return PlaybackOutcome::Started;
    case SoundStart::NothingToPlay:
        return PlaybackOutcome::NotAudio;
    case SoundStart::NoDevice:
        break;
    }
    return PlaybackOutcome::NoSoundDevice;
}

PlaybackOutcome playRecording(Session& session, UserPort& user, SoundOutput& sound, const QString& reading)
{
    Database database = session.openCurrentDatabase();
    const std::optional<ReadingClip> clip = clipOfReading(reading, fetchRecording(database, reading), session.synthesis());
    if (!clip) {
        user.setTitle(noRecordingTitle(reading));
        return PlaybackOutcome::NoRecording;
    }
    // The synthetic mark wins, so a synthetic clip is never scanned for non-finite samples; a
    // recorded clip with at least one such sample gets the silenced mark.
    const QString mark = clip->synthetic                   ? syntheticMark()
                         : nonFiniteSamples(clip->wav) > 0 ? silencedSamplesMark()
                                                           : QString();
    user.setTitle(playingTitle(reading) + mark);
    const PlaybackOutcome outcome = playThroughScratchFile(session.folder(), sound, clip->wav);
    // Replaces the playing title already set; the other failures leave the playing title shown.
    if (outcome == PlaybackOutcome::NoSoundDevice)
        user.setTitle(noSoundDeviceTitle(reading));
    // Only a started synthetic clip is turned into StartedSynthetic; failures are returned as they
    // are whatever the clip's origin.
    if (outcome == PlaybackOutcome::Started && clip->synthetic)
        return PlaybackOutcome::StartedSynthetic;
    return outcome;
}

void playShowingTitle(Session& session, UserPort& user, SoundOutput& sound, const QString& reading)
{
    const PlaybackOutcome outcome = playRecording(session, user, sound, reading);
    // Failed attempts leave no trace in the history.
    if (outcome == PlaybackOutcome::Started || outcome == PlaybackOutcome::StartedSynthetic)
        recordInHistory(session, QStringLiteral("play"), reading);
}

} // namespace tessaly
