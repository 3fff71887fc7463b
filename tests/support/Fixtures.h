#pragma once

#include "storage/Database.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

namespace tessaly::test {

// Rows for test dictionaries. A null QVariant stores NULL.
qint64 addEntry(Database& database, const QString& character, const QVariant& reading, const QVariant& priority,
                const QVariant& meaning = QString(), const QVariant& examples = QString(),
                const QVariant& excerpts = QString(), const QVariant& guangyun = QString());
qint64 addReading(Database& database, const QString& reading, const QVariant& recording,
                  const QVariant& characters = QVariant(), const QVariant& intro = QVariant());
qint64 addPhraseRule(Database& database, const QString& character, const QString& phrase, const QVariant& reading);

// A short mono 16-bit WAV clip (a 440 Hz tone) that every decoder accepts.
QByteArray toneWav(int sampleRate = 8000, double seconds = 0.1);

} // namespace tessaly::test
