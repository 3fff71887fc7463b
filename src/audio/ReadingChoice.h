#pragma once

#include "storage/Database.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace tessaly {

// The reading used for a character that has none, the pause mark included.
inline QString placeholderReading() { return QStringLiteral("ccc1"); }

// One character (one code point) of a normalised sentence and the reading it is spoken with.
struct ChosenReading {
    QString character;
    QString key;

    friend bool operator==(const ChosenReading&, const ChosenReading&) = default;
};

// Chooses the reading of every character of a normalised sentence: the
// character's preferred reading (highest yx, then lowest id), unless a phrase
// rule of zidian3 fits the text around it, the last fitting rule in id order
// winning. Loads every distinct character at once, in a few statements that do
// not grow with the sentence. Throws DatabaseError.
QList<ChosenReading> chooseReadings(Database& database, const QString& text);

// The recording of each distinct reading: the du of its first zidian2 row (lowest
// id). Readings without a row, or whose first row holds no recording, are absent.
// Throws DatabaseError.
QHash<QString, QByteArray> loadRecordings(Database& database, const QStringList& keys);

} // namespace tessaly
