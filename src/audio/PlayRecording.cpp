#include "audio/PlayRecording.h"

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
    user.setTitle(playingTitle(reading));
    const std::optional<QByteArray> recording = fetchRecording(database, reading);
    if (!recording)
        return PlaybackOutcome::NoRecording;
    return playThroughScratchFile(session.folder(), sound, *recording) ? PlaybackOutcome::Started
                                                                      : PlaybackOutcome::ScratchFileNotWritten;
}

void playShowingTitle(Session& session, UserPort& user, SoundOutput& sound, const QString& reading)
{
    if (playRecording(session, user, sound, reading) == PlaybackOutcome::Started)
        recordInHistory(session, QStringLiteral("play"), reading);
}

} // namespace tessaly
