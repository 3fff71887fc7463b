#pragma once

#include "base/Error.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace tessaly {

class Database;

// The largest recording stored, in bytes: the local file holds no larger value
// (SQLite's default SQLITE_MAX_LENGTH); the server's bytea (1 GB) and the WAV
// format's 32-bit sizes (4 GiB) allow more.
inline constexpr qint64 kMaxRecordingBytes = 1'000'000'000;

// What an import did.
struct RecordingImportReport {
    qint64 listed = 0;     // WAV names found in the folder
    qint64 imported = 0;   // files stored as recordings
    QStringList notAudio;  // files skipped because they are not readable audio
    QStringList nonFinite; // files skipped because some samples are not numbers (NaN or infinite)
    QStringList tooLarge;  // files skipped because they hold more than kMaxRecordingBytes
    QStringList undecodableNames; // files skipped because their names are not UTF-8, escaped

    // "共搜索文件N个，成功处理wav格式录音M个": the closing title.
    QString summary() const;
    // The summary and, for each reason files were skipped, a line naming them.
    QString text() const;
};

// A file of the folder could not be read or stored; the files before it stay
// imported, and the message says how many they are.
class RecordingImportError : public Error {
public:
    using Error::Error;
};

// The WAV files of a folder (any letter case), in name order.
struct RecordingFiles {
    QStringList names;
    QStringList undecodableNames; // names that are not UTF-8, each undecodable byte as \xNN
    qint64 count() const { return names.size() + undecodableNames.size(); }
};
// None when the folder is missing.
RecordingFiles recordingFilesIn(const QString& folder);

// The reading a file is stored under: its name up to the first ".".
QString readingOfFileName(const QString& fileName);

// Stores every WAV file of `folder` as the recording of the reading its name
// gives: in the first row of that reading, or in a new row. The sentence
// reader's own numbered clips (1.wav, 2.wav, ...), files larger than
// kMaxRecordingBytes (never read), files that are not readable audio and
// files holding samples that are not numbers are skipped. `progress(examined, imported, name)` runs before
// each file is stored: `examined` counts the listed files up to this one,
// `imported` the files stored so far including this one. Each file is saved on
// its own, so a failure leaves the earlier ones stored. Throws
// RecordingImportError, for a database error while storing too. A name that
// is not UTF-8 is counted as listed and skipped. When `stopRequested` (if
// given) says so before a file, the import ends there and reports what it stored.
using RecordingImportProgress = std::function<void(qint64 examined, qint64 imported, const QString& name)>;
[[nodiscard]] RecordingImportReport importRecordings(Database& database, const QString& folder,
                                                     const RecordingImportProgress& progress = {},
                                                     const std::function<bool()>& stopRequested = {});

// The whole recording file at `path` as bytes; an empty file gives zero bytes,
// not null. Throws RecordingImportError naming `fileName` when it is not a
// regular file, holds more than kMaxRecordingBytes (refused before it is read)
// or cannot be read.
QByteArray readRecordingFile(const QString& path, const QString& fileName);

// Stores `bytes` as the recording of `reading`: in the first row of that
// reading, or in a new row, under the reading's key lock. Throws DatabaseError.
void storeRecording(Database& database, const QString& reading, const QByteArray& bytes);

// The title shown while a file is imported.
QString importProgressTitle(qint64 count, const QString& name);

} // namespace tessaly
