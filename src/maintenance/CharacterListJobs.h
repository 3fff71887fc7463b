#pragma once

#include "maintenance/MaintenanceRows.h"

#include <vector>

namespace tessaly {

// The new character list of one zidian2 row; never a null QString, so it is
// written as text even when empty.
struct ListUpdate {
    qint64 readingId = 0;
    QString characters;
};

// What a character-list job decided: only the rows whose list changes, in the
// order the readings were given, and how many readings it handled.
struct CharacterListOutcome {
    std::vector<ListUpdate> updates;
    qint64 handled = 0;

    // The closing title, also shown in the closing message box.
    QString report() const;
};

// The three jobs over the tables as read once: `entries` is zidian1 (any
// order; rows are taken by ascending id), `readings` is zidian2 in the order
// the job walks it.
//
// Adds to each reading's list, joined by "|", every character whose entry has
// that reading. A character already found anywhere in the list text is not
// added again; an entry without a character adds nothing.
CharacterListOutcome fillListsFromReadings(const std::vector<EntryRow>& entries,
                                           const std::vector<ReadingRow>& readings);
// The same for every character whose meaning text cites the reading as a whole
// reading (see ReadingCitationScanner).
CharacterListOutcome fillListsFromMeanings(const std::vector<EntryRow>& entries,
                                           const std::vector<ReadingRow>& readings);
// Empties every reading's list (the empty text, never NULL).
CharacterListOutcome clearLists(const std::vector<ReadingRow>& readings);

QString characterListStartTitle();
// Progress titles of the filling jobs and of the clearing job, e.g. "12)正在比较ka5".
QString fillListProgressTitle(qint64 handled, const QString& reading);
QString clearListProgressTitle(qint64 handled, const QString& reading);

} // namespace tessaly
