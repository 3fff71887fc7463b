#pragma once

#include "base/Error.h"
#include "maintenance/CharacterListJobs.h"
#include "maintenance/DuplicateRemoval.h"
#include "maintenance/PolyphoneCompletion.h"
#include "storage/Database.h"

#include <functional>

namespace tessaly {

// A job that a database error stopped: the database's message and what the
// job had already written, which stays written.
class MaintenanceError : public Error {
public:
    using Error::Error;
};

// Told after each batch a job has written: how many of its rows are
// written, out of how many, and the progress title of the last one. The
// Data menu's runs (MaintenanceRun.h) show it; the command-line tool passes none.
using BatchProgress = std::function<void(qint64 done, qint64 total, const QString& title)>;

// The tables as the jobs read them, each in one statement, in ascending id;
// entries with every column or only their id, character and reading.
enum class EntryColumns { All, Keys };
std::vector<EntryRow> readEntries(Database& database, EntryColumns columns);
std::vector<ReadingRow> readReadings(Database& database);

enum class ListJob { FromReadings, FromMeanings, Clear };

// Reads zidian1 and zidian2 once, decides every list, and writes only the
// lists that change, a batch per transaction.
CharacterListOutcome runListJob(Database& database, ListJob job, const BatchProgress& progress);

// Adds the entries that meaning texts announce, a batch per transaction under
// the entries' key locks of the find-or-add, so an entry another writer
// added meanwhile is not added twice (nor reported).
PolyphoneOutcome runPolyphoneCompletion(Database& database, const BatchProgress& progress);

// Finds the repeated entries; writes nothing.
DuplicateOutcome findDuplicateEntries(Database& database);
// Deletes the entries found, a batch per transaction; gives how many went.
qint64 deleteDuplicates(Database& database, const DuplicateOutcome& found, const BatchProgress& progress);

} // namespace tessaly
