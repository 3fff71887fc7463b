#pragma once

#include "maintenance/MaintenanceRows.h"

#include <vector>

namespace tessaly {

// A zidian1 row to add: the source entry's character and texts under the
// reading its meaning announces, with priority 0.
struct AddedEntry {
    qint64 sourceId = 0;
    QString xin;
    QString pinyin;
    NullableText yi;
    NullableText li;
    NullableText kx;
    NullableText gy;
    qint16 yx = 0;
};

struct PolyphoneOutcome {
    std::vector<AddedEntry> added; // in the order they are to be inserted
    qint64 searched = 0;           // entries visited
    QStringList reportLines;       // newest first, e.g. "艾→AI3"

    // The closing title, also shown in the closing message box.
    QString report() const;
};

// The reading a meaning text announces in its first "[READING（example）]":
// the text must hold "）]" (or begin with "]"), and the reading is what
// follows the last "[" before the first "（", taken as written. Nothing when
// there is no such reading or it holds a "]".
NullableText announcedReading(const NullableText& meaning);

// Walks the entries present at the start (any order; taken by ascending id)
// and adds, for each whose meaning announces a reading that its character has
// no entry for, that entry. Readings and characters compare without regard to
// ASCII case, and an entry added earlier in the walk counts as present. An
// entry without a character has nothing to complete.
PolyphoneOutcome completePolyphones(const std::vector<EntryRow>& entries);

QString polyphoneStartTitle();
// Progress title before an entry is examined, e.g. "3)正在检查zidian1多音字缺失..... 艾".
QString polyphoneProgressTitle(qint64 added, const QString& character);

} // namespace tessaly
