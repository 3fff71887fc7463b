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
// The title shown when there is no sound device to play a reading on.
inline QString noSoundDeviceTitle(const QString& reading) { return QStringLiteral("没有声音设备，无法朗读:") + reading; }
// Follows the playing title of a recording some of whose samples are not numbers.
inline QString silencedSamplesMark() { return QStringLiteral("（录音含非数值的采样，按静音播放）"); }

enum class [[nodiscard]] PlaybackOutcome {
    Started,
    StartedSynthetic,      // spoken by the synthetic voice
    NoRecording,           // no row, or a NULL recording, and no synthetic voice: nothing is played
    ScratchFileNotWritten, // nothing is played
    NotAudio,              // the recording does not decode: nothing is played
    NoSoundDevice          // nothing is heard
};

// Writes `bytes` over the scratch file of `folder` and starts playing it:
// Started, or why nothing is heard (ScratchFileNotWritten, NotAudio, NoSoundDevice).
PlaybackOutcome playThroughScratchFile(const DataFolder& folder, SoundOutput& sound, const QByteArray& bytes);

// Fetches the recording of `reading` from the current database, starts
// playing it without waiting and says so in the title of the asking window
// (each window passes its own port), marking a synthetic clip (see
// clipOfReading and Session::synthesis) and one whose samples that are not
// numbers play as silence. A reading without anything to be
// heard with plays nothing rather than the scratch file left by an earlier
// clip, and the title says it has no recording; without a sound device the
// title says so in place of the playing title. Throws DatabaseError.
PlaybackOutcome playRecording(Session& session, UserPort& user, SoundOutput& sound, const QString& reading);
// The same for a window that says nothing more: whether a clip started shows
// in its title alone. Throws DatabaseError.
void playShowingTitle(Session& session, UserPort& user, SoundOutput& sound, const QString& reading);

} // namespace tessaly
