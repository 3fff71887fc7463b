#include "audio/PlayRecording.h"

#include "platform/DataFolder.h"
#include "platform/SoundOutput.h"
#include "storage/Session.h"
#include "storage/Statements.h"

#include <QSaveFile>

namespace tessaly {

std::optional<StoredRecording> fetchStoredRecording(Database& database, const QString& reading)
{
    const std::vector<QSqlRecord> rows = database.rows(sql::kFirstRowOfReading, {reading});
    if (rows.empty() || rows.front().isNull(QStringLiteral("du")))
        return std::nullopt;
    const QSqlRecord& row = rows.front();
    return StoredRecording{row.value(QStringLiteral("yin")).toString(), row.value(QStringLiteral("xin")).toString(),
                           row.value(QStringLiteral("du")).toByteArray()};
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
    // Written aside and renamed, so a failed write leaves no half clip behind.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    sound.playFile(path);
    return true;
}

PlaybackOutcome playRecording(const Session& session, const TitleSetter& setTitle, SoundOutput& sound,
                              const QString& reading)
{
    Database database = session.openCurrentDatabase();
    setTitle(playingTitle(reading));
    const std::optional<QByteArray> recording = fetchRecording(database, reading);
    if (!recording)
        return PlaybackOutcome::NoRecording;
    return playThroughScratchFile(session.folder(), sound, *recording) ? PlaybackOutcome::Started
                                                                      : PlaybackOutcome::ScratchFileNotWritten;
}

} // namespace tessaly
