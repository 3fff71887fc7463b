#pragma once

#include "editing/SaveByKey.h"

#include <QByteArray>
#include <QString>

namespace tessaly {

class Database;

// A reading row as typed: the reading already cleaned, the other texts as
// they are. An empty text leaves its column as it is (unset on a new row).
struct NewReading {
    QString reading;    // yin, the key
    QString intro;      // intro
    QString characters; // xin
};

// The longest reading a window or command stores, in characters.
inline constexpr qsizetype kMaxReadingCharacters = 10;

// Adds the reading's row, or, once `confirm` says so, writes the non-empty
// texts over its first row. The lookup and the write hold the key's lock.
// Throws DatabaseError.
SaveOutcome saveReading(Database& database, const NewReading& reading, const ConfirmOverwrite& confirm);

// The bytes of the WAV file at `path`, ready to store: refused (EditRefused
// naming the file) when it cannot be read, is not audio libsndfile can read
// or holds samples that are not numbers, since an unplayable or damaged
// recording would be lost work.
QByteArray uploadableRecording(const QString& path);

} // namespace tessaly
