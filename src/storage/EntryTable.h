#pragma once

#include "storage/ColumnValues.h"
#include "storage/Database.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tessaly {

// A zidian1 row: one character with one of its readings. What a read leaves
// out stays null.
struct EntryRow {
    qint64 id = 0;
    NullableText character; // xin
    NullableText reading;   // pinyin
    NullableText meaning;   // yi
    NullableText examples;  // li
    NullableText kangxi;    // kx
    NullableText guangyun;  // gy
    NullableSmallInt priority; // yx: 1 for the character's common reading
    bool operator==(const EntryRow&) const = default;
};

// A row of the statements that read every column of an entry, in the order
// id, xin, pinyin, yi, li, kx, gy, yx.
EntryRow entryRowOf(const StatementRow& row);

// The entries (zidian1) as features read and write them. Throws DatabaseError.
class EntryTable {
public:
    explicit EntryTable(Database& database) : database_(database) {}

    // Every column of the entries of a character (ASCII letter case aside), in id order.
    std::vector<EntryRow> ofCharacter(const QString& character);
    std::optional<EntryRow> firstOfCharacter(const QString& character);
    // The id of the first entry of the character with the reading.
    std::optional<qint64> firstIdOf(const QString& character, const QString& reading);
    // The character stored in an entry; nullopt when there is no such entry.
    std::optional<QString> characterOf(qint64 id);

    // Runs `work` holding the key lock of the character and reading (Database::withKeyLocked).
    void withKeyLocked(const QString& character, const QString& reading, const std::function<void()>& work);
    // Adds an entry (its id aside) and gives its id.
    qint64 add(const EntryRow& entry);
    // Finds the first entry of the row's character and reading under their
    // key lock, or adds the row; `whenFound` runs on a found id before the
    // lock is released.
    Database::FoundOrInserted findOrAdd(const EntryRow& entry, const std::function<void(qint64 id)>& whenFound);
    // Rewrites the reading and the texts of an entry; a null one keeps its column.
    void overwriteTexts(qint64 id, const EntryRow& texts);

    // Makes the entry its character's common reading (priority 1) and every
    // other entry of the character not (0); gives the rows touched.
    int setCommonReading(qint64 id, const QString& character);
    // Sets every priority to 0; gives the rows touched.
    qint64 clearAllPriorities();
    // Every entry's id and character, in id order.
    void forEachIdAndCharacter(const std::function<void(qint64 id, const QString& character)>& visit);

    // The id, character and reading of every entry, with the texts too when
    // `withTexts`, in id order (the maintenance jobs' read).
    std::vector<EntryRow> keysInOrder(bool withTexts);
    // The character, reading and priority of every entry, in id order.
    std::vector<EntryRow> keysAndPriorities();
    // The characters of the first `count` entries by id: what the script the
    // dictionary is written in is told from.
    QStringList firstCharacters(int count);
    // The preferred reading of each of `characters` that has one: its entry of
    // highest priority, the first by id among equals.
    QHash<QString, QString> preferredReadingsOf(const QStringList& characters);

    // Adds the entries whose character and reading are still missing, under
    // their key locks, inside the caller's write transaction. An entry is the
    // common reading only while its character has none. Gives how many were added.
    qint64 addMissing(const std::vector<EntryRow>& entries);
    // The same for whole entries, added in the given order; gives the
    // character and reading of each one added.
    QSet<std::pair<QString, QString>> addMissingNamed(const std::vector<EntryRow>& entries);
    // Deletes the entries; gives how many went.
    int remove(const QList<qint64>& ids);

    // Every column of every entry, in id order, and whole rows added (the copy's reads and writes).
    std::vector<EntryRow> all();
    void insertAll(const std::vector<EntryRow>& entries);
    void updateAll(const std::vector<EntryRow>& entries);

private:
    Database& database_;
};

} // namespace tessaly
