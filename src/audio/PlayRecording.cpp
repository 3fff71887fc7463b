#include "audio/PlayRecording.h"

#include "audio/ReadingClip.h"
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

bool playThroughScratchFile(const DataFolder& folder, SoundOutput& sound, const QByteArray& bytes)
{
    const QString path = folder.scratchClipPath();
    if (!writeScratchFile(path, bytes))
        return false;
    sound.playFile(path);
    return true;
}

PlaybackOutcome playRecording(Session& session, UserPort& user, SoundOutput& sound, const QString& reading)
{
    Database database = session.openCurrentDatabase();
    const std::optional<ReadingClip> clip = clipOfReading(reading, fetchRecording(database, reading), session.synthesis());
    if (!clip) {
        user.setTitle(noRecordingTitle(reading));
        return PlaybackOutcome::NoRecording;
    }
    user.setTitle(playingTitle(reading) + (clip->synthetic ? syntheticMark() : QString()));
    if (!playThroughScratchFile(session.folder(), sound, clip->wav))
        return PlaybackOutcome::ScratchFileNotWritten;
    return clip->synthetic ? PlaybackOutcome::StartedSynthetic : PlaybackOutcome::Started;
}

void playShowingTitle(Session& session, UserPort& user, SoundOutput& sound, const QString& reading)
{
    const PlaybackOutcome outcome = playRecording(session, user, sound, reading);
    if (outcome == PlaybackOutcome::Started || outcome == PlaybackOutcome::StartedSynthetic)
        recordInHistory(session, QStringLiteral("play"), reading);
}

} // namespace tessaly
