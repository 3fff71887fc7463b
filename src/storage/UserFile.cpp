/*
 * Keeps the learner's own file of lookup history, word lists, preferences and clip loudness in a
 * local SQLite database. open creates or upgrades the tables and sets up the journal before any
 * other call can run; afterwards each method runs its work through guarded, which turns a
 * DatabaseError into UserFileUnavailable. Steps that check the file and then write to it share one
 * writing ScopedTransaction, so another copy of the program cannot change the file between the
 * check and the write. listId has no guard of its own and is called from inside the other methods'
 * guarded work.
 */
#include "storage/UserFile.h"

#include "storage/Schema.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <unistd.h>

namespace tessaly {

namespace {

// The learner's file failed. In a folder that cannot be written, SQLite's own
// words ("attempt to write a readonly database") name neither the cause nor
// the place, so the folder is named instead.
UserFileUnavailable unavailable(const QString& path, const DatabaseError& error)
{
    // The folder is written with native separators because it appears in the message shown to the
    // learner.
    const QString folder = QDir::toNativeSeparators(QFileInfo(path).absolutePath());
    // The folder is checked for write access by this process; if that fails, the message names the
    // folder, otherwise it gives the path and SQLite's own message.
    if (::access(QFile::encodeName(folder).constData(), W_OK) != 0)
        return UserFileUnavailable(QStringLiteral("学习记录文件 %1 所在的文件夹不能写入：%2")
                                       .arg(QFileInfo(path).fileName(), folder));
    return UserFileUnavailable(QStringLiteral("%1: %2").arg(path, error.message()));
}

} // namespace

// Returns whatever the work returns; only a DatabaseError is replaced, by a UserFileUnavailable
// for this file's path, and other exceptions pass through unchanged.
template <class Work>
auto UserFile::guarded(Work work) -> decltype(work())
{
    try {
        return work();
    } catch (const DatabaseError& error) {
        throw unavailable(path_, error);
    }
}

UserFile UserFile::open(const QString& path, WhenBusy whenBusy)
{
    try {
        Database database = Database::createLocal(path, whenBusy);
        // A version above kVersion is refused rather than read with a layout this program does not
        // know; a lower one is brought up to kVersion.
        const int version = database.scalar(sql::kUserFileVersion).toInt();
        if (version > kVersion)
            throw UserFileUnavailable(
                QStringLiteral("%1 was written by a newer version of the program (schema %2)").arg(path).arg(version));
        if (version < kVersion) {
            ScopedTransaction transaction(database, ScopedTransaction::Lock::Writing);
            createUserFileTables(database);
            // The version is raised in the same transaction that creates the tables, so both are
            // committed together.
            database.execute(QStringLiteral("pragma user_version=%1").arg(kVersion));
            transaction.commit();
        }
        database.execute(sql::kUserFileForeignKeys);
        // History is written at every lookup: a write-ahead log without a
        // sync at each commit keeps that off the lookup's time. A crash may
        // lose the last entries, never the file.
        try {
            // The journal statement is run with scalar because it answers with a value.
            database.scalar(sql::kUserFileJournal);
            database.execute(sql::kUserFileSync);
        } catch (const DatabaseError&) {
            // A file that cannot take the log (read-only) is still read as it is.
        }
        return UserFile(std::move(database), path);
    } catch (const DatabaseError& error) {
        // Any DatabaseError raised while opening, upgrading or setting up is reported the same way
        // the later methods report theirs.
        throw unavailable(path, error);
    }
}

void UserFile::record(const QString& kind, const QString& text, const QString& source, const QDateTime& at)
{
    guarded([&] {
        // One writer at a time across copies of the program: the newest entry
        // is read and written under the same lock.
        ScopedTransaction transaction(database_, ScopedTransaction::Lock::Writing);
        std::optional<HistoryEntry> newest;
        database_.forEachRow(sql::kNewestHistoryEntry, {}, [&newest](const StatementRow& row) {
            newest = HistoryEntry{row.integer(0), {}, row.text(1), row.text(2), row.text(3)};
        });
        const qint64 milliseconds = at.toMSecsSinceEpoch();
        // Looking up the same text again from the same source, with nothing in between, only moves
        // the newest entry to the new time, so repeated lookups leave one entry instead of a run
        // of copies.
        if (newest && newest->kind == kind && newest->text == text && newest->source == source) {
            database_.execute(sql::kMoveHistoryEntry, {milliseconds, newest->id});
        } else {
            database_.insert(sql::kAddHistoryEntry, {milliseconds, kind, text, source});
            // The history is trimmed only after an add, because moving an entry never adds to the
            // count.
            database_.execute(sql::kTrimHistory, {kHistoryKept});
        }
        transaction.commit();
    });
}

std::vector<HistoryEntry> UserFile::history(int limit)
{
    return guarded([&] {
        std::vector<HistoryEntry> entries;
        database_.forEachRow(sql::kHistory, {limit}, [&entries](const StatementRow& row) {
            entries.push_back({row.integer(0), QDateTime::fromMSecsSinceEpoch(row.integer(1)), row.text(2),
                               row.text(3), row.text(4)});
        });
        return entries;
    });
}

void UserFile::clearHistory()
{
    guarded([&] { database_.execute(sql::kClearHistory); });
}

void UserFile::clearHistoryOn(QDate day)
{
    // Both bounds are local midnights, so a day that is 23 or 25 hours long is still covered from
    // its start to the start of the next day.
    const qint64 from = day.startOfDay().toMSecsSinceEpoch();
    const qint64 to = day.addDays(1).startOfDay().toMSecsSinceEpoch();
    guarded([&] { database_.execute(sql::kClearHistoryBetween, {from, to}); });
}

QList<WordListSummary> UserFile::lists()
{
    return guarded([&] {
        QList<WordListSummary> lists;
        database_.forEachRow(sql::kWordLists, {}, [&lists](const StatementRow& row) {
            lists.append({row.text(0), row.integer(1)});
        });
        return lists;
    });
}

std::optional<qint64> UserFile::listId(const QString& name)
{
    // A NULL answer means no list has this name.
    const QVariant id = database_.scalar(sql::kWordListId, {name});
    return id.isNull() ? std::nullopt : std::optional<qint64>(id.toLongLong());
}

bool UserFile::createList(const QString& name)
{
    return guarded([&] {
        ScopedTransaction transaction(database_, ScopedTransaction::Lock::Writing);
        // A name that is already taken changes nothing and returns false.
        if (listId(name))
            return false;
        database_.insert(sql::kAddWordList, {name});
        transaction.commit();
        return true;
    });
}

bool UserFile::renameList(const QString& name, const QString& newName)
{
    return guarded([&] {
        ScopedTransaction transaction(database_, ScopedTransaction::Lock::Writing);
        const std::optional<qint64> id = listId(name);
        // Renaming a list to its own name is allowed; renaming to the name of another list, or
        // renaming a list that does not exist, returns false.
        if (!id || (newName != name && listId(newName)))
            return false;
        database_.execute(sql::kRenameWordList, {newName, *id});
        transaction.commit();
        return true;
    });
}

bool UserFile::deleteList(const QString& name)
{
    return guarded([&] {
        ScopedTransaction transaction(database_, ScopedTransaction::Lock::Writing);
        const std::optional<qint64> id = listId(name);
        if (!id)
            return false;
        // The list's items are deleted before the list row they refer to.
        database_.execute(sql::kDeleteWordListItems, {*id});
        database_.execute(sql::kDeleteWordList, {*id});
        transaction.commit();
        return true;
    });
}

bool UserFile::add(const QString& list, const QString& character, const NullableText& reading, const QString& note)
{
    // An empty note is stored empty, never as NULL.
    const QString noteText = note.isNull() ? QStringLiteral("") : note;
    return guarded([&] {
        ScopedTransaction transaction(database_, ScopedTransaction::Lock::Writing);
        std::optional<qint64> id = listId(list);
        // Adding to a list that does not exist creates that list first, inside the same
        // transaction.
        if (!id)
            id = database_.insert(sql::kAddWordList, {list});
        const QVariant item = database_.scalar(sql::kWordListItemId, {*id, character, boundText(reading)});
        // An item with the same list, character and reading keeps its row and only gets the new
        // note, so the call returns false; true means a new item was added.
        if (!item.isNull()) {
            database_.execute(sql::kSetWordListNote, {noteText, item});
            transaction.commit();
            return false;
        }
        database_.insert(sql::kAddWordListItem, {*id, character, boundText(reading), noteText});
        transaction.commit();
        return true;
    });
}

int UserFile::remove(const QString& list, const QString& character)
{
    return guarded([&] {
        const std::optional<qint64> id = listId(list);
        // Gives the count that execute returns for the removal, and 0 for an unknown list without
        // running any statement.
        return id ? database_.execute(sql::kRemoveWordListItems, {*id, character}) : 0;
    });
}

std::vector<WordListItem> UserFile::items(const QString& list)
{
    return guarded([&] {
        std::vector<WordListItem> items;
        database_.forEachRow(sql::kWordListItems, {list}, [&items](const StatementRow& row) {
            // The reading may be NULL in the file, so it is read with optionalText.
            items.push_back({row.text(0), optionalText(row, 1), row.text(2)});
        });
        return items;
    });
}

std::optional<QString> UserFile::preference(const QString& name)
{
    return guarded([&] {
        const QVariant value = database_.scalar(sql::kPreference, {name});
        // A NULL value means the preference was never set, which is kept apart from a preference
        // set to an empty string.
        return value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
    });
}

void UserFile::setPreference(const QString& name, const QString& value)
{
    guarded([&] { database_.execute(sql::kSetPreference, {name, value}); });
}

} // namespace tessaly

namespace tessaly {

std::optional<ClipLoudness> UserFile::loudness(const QByteArray& hash)
{
    return guarded([&] {
        std::optional<ClipLoudness> found;
        database_.forEachRow(sql::kClipLoudness, {hash}, [&found](const StatementRow& row) {
            // If more than one row is returned, the last row read is the one kept; if none is
            // returned, the result stays empty.
            found = ClipLoudness{row.value(0).toDouble(), row.value(1).toDouble(), int(row.integer(2))};
        });
        return found;
    });
}

void UserFile::setLoudness(const QByteArray& hash, const ClipLoudness& loudness)
{
    guarded([&] {
        database_.execute(sql::kSetClipLoudness,
                          {hash, loudness.integratedLufs, loudness.truePeakDbtp, loudness.method});
    });
}

} // namespace tessaly
