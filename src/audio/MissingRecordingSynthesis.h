#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace tessaly {

class Database;

// What storing synthetic recordings did.
struct MissingRecordingReport {
    qint64 stored = 0;           // readings that got a synthetic recording
    QStringList notSynthesised;  // readings the voice could not speak, in id order

    QString text() const;
};

// Stores a synthetic recording for every reading whose first row (the one
// played) holds no recording that decodes: none, NULL, or bytes that are not
// audio, which never play and are replaced. A recording that decodes is never
// touched, also when another writer stores one meanwhile: each batch checks
// its readings again under their key locks in its own write transaction, so a
// failure keeps the batches before it. Readings the voice refuses (not
// letters and a tone digit) are named and left as they are. `progress(done,
// total)` runs after each batch. Throws DatabaseError.
MissingRecordingReport synthesiseMissingRecordings(Database& database,
                                                   const std::function<void(qint64 done, qint64 total)>& progress = {});

} // namespace tessaly
