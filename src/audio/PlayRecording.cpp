#include "audio/PlayRecording.h"

#include "platform/DataFolder.h"
#include "platform/ScratchFile.h"
#include "platform/SoundOutput.h"
#include "ports/UserPort.h"
#include "session/Session.h"
#include "storage/Statements.h"


namespace tessaly {

std::optional<StoredRecording> fetchStoredRecording(Database& database, const QString& reading)
{
    std::optional<StoredRecording> stored;
    database.forEachRow(sql::kFirstRowOfReading, {reading}, [&stored](const StatementRow& row) {
        if (!row.isNull(3))
            stored = StoredRecording{row.text(1), row.text(2), row.bytes(3)};
    });
    return stored;
}

std::optional<QByteArray> fetchRecording(Database& database, const QString& reading)
{
    std::optional<StoredRecording> stored = fetchStoredRecording(database, reading);
    if (!stored)
        return std::nullopt;
    return std::move(stored->bytes);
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
    [[maybe_unused]] const PlaybackOutcome outcome = playRecording(session, user, sound, reading);
}

} // namespace tessaly
