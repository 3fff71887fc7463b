#pragma once

#include "storage/ColumnValues.h"
#include "storage/Database.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tessaly {

// A zidian2 row: a reading with its recording. What a read leaves out stays null.
struct ReadingRow {
    qint64 id = 0;
    NullableText characters; // xin: the characters read so
    NullableText reading;    // yin
    NullableText intro;
    NullableBytes recording; // du
    bool operator==(const ReadingRow&) const = default;
};

// The readings (zidian2) as features read and write them. Throws DatabaseError.
class ReadingTable {
public:
    explicit ReadingTable(Database& database) : database_(database) {}

    // The id, reading, characters and recording of the first row of a reading
    // (ASCII letter case aside).
    std::optional<ReadingRow> firstOf(const QString& reading);
    std::optional<qint64> firstIdOf(const QString& reading);
    // The readings starting with `prefix`, letter case aside, in id order.
    QStringList namesWithPrefix(const QString& prefix);
    // The recording of the first row of each of `readings` that has one.
    QHash<QString, QByteArray> recordingsOf(const QStringList& readings);

    // Finds the first row of the row's reading under its key lock, or adds the
    // row (its recording aside); `whenFound` runs on a found id before the lock
    // is released.
    Database::FoundOrInserted findOrAdd(const ReadingRow& row, const std::function<void(qint64 id)>& whenFound);
    // Rewrites a row's intro and characters; a null one keeps its column.
    void overwriteTexts(qint64 id, const NullableText& intro, const NullableText& characters);
    // Stores the recording on the first row of the reading, adding the row when there is none.
    void storeRecording(const QString& reading, const QByteArray& bytes);
    // Stores the recording on the row `id`.
    void setRecording(qint64 id, const QByteArray& bytes);
    // Hands every row's id, reading and recording to `visit`, in id order, one row at a time.
    void forEachRecording(const std::function<void(const ReadingRow&)>& visit);
    // Inside the caller's write transaction, holds `readings` against this
    // program's other writers of them until it ends.
    void lockReadings(const QStringList& readings);

    // Every reading's id, name and characters, in id order (the maintenance jobs' read).
    std::vector<ReadingRow> listsInOrder();
    // Sets the characters of each row given by id; gives the rows touched.
    int setCharacters(const QList<std::pair<qint64, QString>>& lists);
    // Every reading's name, in id order.
    QStringList allNames();
    // Adds the readings still missing, under their key locks, inside the
    // caller's write transaction; gives how many were added.
    qint64 addMissing(const QStringList& readings);

    // Every row in id order, with the recordings only when `withRecordings`,
    // and whole rows added or rewritten (the copy's reads and writes; a
    // rewrite leaves recordings alone without the flag).
    std::vector<ReadingRow> all(bool withRecordings);
    void insertAll(const std::vector<ReadingRow>& rows);
    void updateAll(const std::vector<ReadingRow>& rows, bool withRecordings);

private:
    Database& database_;
};

} // namespace tessaly
