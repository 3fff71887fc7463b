#pragma once

#include "storage/Database.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

namespace tessaly::test {

// Rows for test dictionaries. A null QVariant stores NULL.
qint64 addEntry(Database& database, const QString& character, const QVariant& reading, const QVariant& priority,
                const QVariant& meaning = QString(), const QVariant& examples = QString(),
                const QVariant& excerpts = QString(), const QVariant& guangyun = QString());
qint64 addReading(Database& database, const QString& reading, const QVariant& recording,
                  const QVariant& characters = QVariant(), const QVariant& intro = QVariant());
// A reading row with only its recording, as the import writes them.
qint64 addRecording(Database& database, const QString& reading, const QVariant& recording);
qint64 addPhraseRule(Database& database, const QString& character, const QString& phrase, const QVariant& reading);

// One entry of `character` per priority, with readings r1, r2, ... in id order;
// meaningOf(n) is the n-th one's meaning (n from 1). Gives their ids.
QList<qint64> addEntries(Database& database, const QString& character, const QList<QVariant>& priorities,
                         const std::function<QVariant(int)>& meaningOf);

// A short mono 16-bit WAV clip (a sine tone) that every decoder accepts.
QByteArray toneWav(int sampleRate = 8000, double seconds = 0.1, double hertz = 440.0);

} // namespace tessaly::test
