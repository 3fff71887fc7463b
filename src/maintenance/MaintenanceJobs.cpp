/*
 * Runs the maintenance jobs against an open database. Each job reads its tables whole and passes
 * the rows to a planner that returns the planned changes. It then writes those changes through
 * inBatches with two callbacks: the first writes one range and returns a count, and the second
 * receives the same range and that count, then advances the job's local tallies. Both callbacks
 * capture those tallies, so a DatabaseError escaping mid-way is rethrown by stopped with how much
 * was written before it.
 */
#include "maintenance/MaintenanceJobs.h"

#include "base/Text.h"
#include "storage/ScopedTransaction.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace tessaly {

namespace {

// Builds the error a failed write becomes: the database's cause, a line break, then the stop
// notice followed by `written`, which each job fills in with its own count.
MaintenanceError stopped(const DatabaseError& error, const QString& written)
{
    return MaintenanceError(error.cause() + kLineBreak + QStringLiteral("任务已停止，") + written);
}

// The progress title of each reading row the job handles, by id.
QHash<qint64, QString> listTitles(const std::vector<ReadingRow>& readings, ListJob job)
{
    QHash<qint64, QString> titles;
    // Counts only rows that get a title. Under a fill job, a row with no reading does not advance
    // the numbering: readings A, empty, B are titled 1 and 2.
    qint64 handled = 0;
    for (const ReadingRow& row : readings) {
        const QString yin = row.reading.value_or(QString());
        // Clear titles every row, even one with an empty reading, because clearing touches every
        // row.
        if (job == ListJob::Clear)
            titles.insert(row.id, clearListProgressTitle(++handled, yin));
        else if (!yin.isEmpty())
            titles.insert(row.id, fillListProgressTitle(++handled, yin));
    }
    return titles;
}

// Readings-based filling needs only the entry keys, meanings-based filling needs every column, and
// Clear reads no entries at all.
CharacterListOutcome decideLists(Database& database, ListJob job, const std::vector<ReadingRow>& readings)
{
    switch (job) {
    case ListJob::FromReadings:
        return fillListsFromReadings(readEntries(database, EntryColumns::Keys), readings);
    case ListJob::FromMeanings:
        return fillListsFromMeanings(readEntries(database, EntryColumns::All), readings);
    case ListJob::Clear:
        // Falling out of the switch lets Clear, and any value outside the enum, reach the single
        // return below.
        break;
    }
    return clearLists(readings);
}

} // namespace

std::vector<EntryRow> readEntries(Database& database, EntryColumns columns)
{
    return EntryTable(database).keysInOrder(columns == EntryColumns::All);
}

std::vector<ReadingRow> readReadings(Database& database) { return ReadingTable(database).listsInOrder(); }

CharacterListOutcome runListJob(Database& database, ListJob job, const BatchProgress& progress)
{
    // Read once and shared by the planner and the titles, so every update's readingId finds its
    // title.
    const std::vector<ReadingRow> readings = readReadings(database);
    const CharacterListOutcome outcome = decideLists(database, job, readings);
    // Titles only for someone to show them.
    const QHash<qint64, QString> titles = progress ? listTitles(readings, job) : QHash<qint64, QString>();
    // Counts updates rather than readings, so progress reaches its total with the last changed
    // list.
    const auto total = qint64(outcome.updates.size());
    qint64 written = 0;
    try {
        inBatches(database, outcome.updates.size(), [&](std::size_t first, std::size_t count) {
            QList<std::pair<qint64, QString>> lists;
            for (std::size_t i = first; i < first + count; ++i) {
                const ListUpdate& update = outcome.updates[i];
                // Never a null QString: that would be bound as NULL.
                lists.append({update.readingId, update.characters.isNull() ? QStringLiteral("") : update.characters});
            }
            return ReadingTable(database).setCharacters(lists);
        }, [&](std::size_t first, std::size_t count, int) {
            written += qint64(count);
            if (progress)
                progress(written, total, titles.value(outcome.updates[first + count - 1].readingId));
        });
    } catch (const DatabaseError& error) {
        // `written` has only grown in the after-callback, so the batch that failed is not counted.
        throw stopped(error, QStringLiteral("此前已写入%1个读音的字形").arg(written));
    }
    return outcome;
}

PolyphoneOutcome runPolyphoneCompletion(Database& database, const BatchProgress& progress)
{
    // The plan is made against one snapshot, so `outcome` starts empty and holds only what the
    // batches actually inserted.
    const PolyphoneOutcome planned = completePolyphones(readEntries(database, EntryColumns::All));
    PolyphoneOutcome outcome;
    outcome.searched = planned.searched;
    const auto total = qint64(planned.added.size());
    try {
        // Set by each batch's writer for its own range, then read by the after-callback for that
        // same range.
        std::vector<bool> inserted(planned.added.size(), false);
        inBatches(database, planned.added.size(), [&](std::size_t first, std::size_t count) {
            // Each entry's key lock, as the find-or-add takes it (character
            // and reading), held for the whole batch: a writer adding the same
            // entry meanwhile waits, and what it added is found here rather
            // than added twice.
            std::vector<EntryRow> batch;
            for (std::size_t i = first; i < first + count; ++i) {
                const AddedEntry& entry = planned.added[i];
                // The row gets id 0 and the planned entry's fields, given in EntryRow's member
                // order.
                batch.push_back({0, entry.xin, entry.pinyin, entry.yi, entry.li, entry.kx, entry.gy, entry.yx});
            }
            // Only the entries still missing are added, and named.
            const QSet<std::pair<QString, QString>> added = EntryTable(database).addMissingNamed(batch);
            for (std::size_t i = first; i < first + count; ++i)
                inserted[i] = added.contains({planned.added[i].xin, planned.added[i].pinyin});
            return int(added.size());
        }, [&](std::size_t first, std::size_t count, int) {
            for (std::size_t i = first; i < first + count; ++i) {
                if (!inserted[i])
                    continue;
                outcome.added.push_back(planned.added[i]);
                // The planned lines run newest first, so entry i's line is counted from the end.
                outcome.reportLines.prepend(planned.reportLines.at(qsizetype(planned.added.size() - 1 - i)));
            }
            if (progress)
                progress(qint64(first + count), total,
                         polyphoneProgressTitle(qint64(outcome.added.size()), planned.added[first + count - 1].xin));
        });
    } catch (const DatabaseError& error) {
        // outcome.added holds only batches whose after-callback ran.
        throw stopped(error, QStringLiteral("此前已新增%1个多音字").arg(outcome.added.size()));
    }
    return outcome;
}

DuplicateOutcome findDuplicateEntries(Database& database)
{
    return findDuplicates(readEntries(database, EntryColumns::Keys));
}

qint64 deleteDuplicates(Database& database, const DuplicateOutcome& found, const BatchProgress& progress)
{
    qint64 deleted = 0;
    qint64 done = 0;
    try {
        inBatches(database, found.duplicateIds.size(), [&](std::size_t first, std::size_t count) {
            QList<qint64> ids;
            for (std::size_t i = first; i < first + count; ++i)
                ids << found.duplicateIds[i];
            // The returned count reaches the after-callback as `gone`.
            return EntryTable(database).remove(ids);
        }, [&](std::size_t, std::size_t count, int gone) {
            // `deleted` sums what remove returned and `done` the ids submitted. They are kept
            // apart, and only `deleted` is returned and reported on failure.
            deleted += gone;
            done += qint64(count);
            if (progress)
                progress(done, found.found(), duplicateStartTitle());
        });
    } catch (const DatabaseError& error) {
        throw stopped(error, QStringLiteral("此前已删除%1个重复字").arg(deleted));
    }
    return deleted;
}

} // namespace tessaly
