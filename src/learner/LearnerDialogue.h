#pragma once

#include "session/Session.h"
#include "storage/UserFile.h"

#include <QDate>
#include <QList>
#include <optional>

namespace tessaly {

class UserPort;

// The history's entries of one day, newest first.
struct HistoryDay {
    QDate day;
    std::vector<HistoryEntry> entries;
};

// The history grouped by day, newest first; nullopt, with the reason said,
// when the learner's file cannot be read.
std::optional<QList<HistoryDay>> historyByDay(const Session& session, UserPort& user);

// Clears one day, or the whole history when `day` is none; false, with the reason said, when it cannot.
bool clearHistory(const Session& session, UserPort& user, std::optional<QDate> day);

// Adds `character` (with the reading chosen, or all its readings) to the
// default word list, asking for an optional note; says how it went. Cancel
// on the note adds nothing.
void addToWordList(const Session& session, UserPort& user, const QString& character,
                   const std::optional<QString>& reading);

} // namespace tessaly
