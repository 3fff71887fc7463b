#pragma once

#include "storage/ReadingTable.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace tessaly {

class Database;
class DataFolder;
class Session;
class SoundOutput;
class UserPort;

// The first row of `reading` (its id, reading as stored, characters and
// recording); nullopt when there is none or its recording is NULL.
[[nodiscard]] std::optional<ReadingRow> fetchStoredRecording(Database& database, const QString& reading);
// Just the recording of that row.
[[nodiscard]] std::optional<QByteArray> fetchRecording(Database& database, const QString& reading);

// The title shown while a reading is played.
inline QString playingTitle(const QString& reading) { return QStringLiteral("正在朗读字音:") + reading; }
// The title shown when a reading has nothing to be heard with.
inline QString noRecordingTitle(const QString& reading) { return QStringLiteral("没有录音:") + reading; }

// Writes `bytes` over the scratch file of `folder` and starts playing it;
// false, with nothing played, when the file cannot be written.
[[nodiscard]] bool playThroughScratchFile(const DataFolder& folder, SoundOutput& sound, const QByteArray& bytes);

enum class [[nodiscard]] PlaybackOutcome {
    Started,
    StartedSynthetic,     // spoken by the synthetic voice
    NoRecording,          // no row, or a NULL recording, and no synthetic voice: nothing is played
    ScratchFileNotWritten // nothing is played
};

// Fetches the recording of `reading` from the current database, starts
// playing it without waiting and says so in the title of the asking window
// (each window passes its own port), marking a synthetic clip (see
// clipOfReading and Session::synthesis). A reading without anything to be
// heard with plays nothing rather than the scratch file left by an earlier
// clip, and the title says it has no recording. Throws DatabaseError.
PlaybackOutcome playRecording(Session& session, UserPort& user, SoundOutput& sound, const QString& reading);
// The same for a window that says nothing more: whether a clip started shows
// in its title alone. Throws DatabaseError.
void playShowingTitle(Session& session, UserPort& user, SoundOutput& sound, const QString& reading);

} // namespace tessaly
