/*
 * Gives the window the learner's history and word list. Each call opens the learner's file, and a
 * UserFileUnavailable becomes a message through the user port, prefixed by unavailable.
 * historyByDay groups up to UserFile::kHistoryKept entries into days. clearHistory empties one day
 * or the whole history. addToWordList asks for a note before adding.
 */
#include "learner/LearnerDialogue.h"

#include "learner/LearnerFile.h"
#include "ports/UserPort.h"

namespace tessaly {

namespace {

QString unavailable(const UserFileUnavailable& error)
{
    return QStringLiteral("历史记录和生字本不可用：") + error.message();
}

} // namespace

std::optional<QList<HistoryDay>> historyByDay(const Session& session, UserPort& user)
{
    try {
        QList<HistoryDay> days;
        // Each entry is compared only with the last group made, so grouping relies on history
        // returning entries ordered by time. Days Mon, Mon, Tue give two groups, but Mon, Tue, Mon
        // would give three.
        for (HistoryEntry& entry : openUserFile(session).history(UserFile::kHistoryKept)) {
            const QDate day = entry.at.date();
            if (days.isEmpty() || days.last().day != day)
                days.append({day, {}});
            // Entries are moved out of the temporary list that history returns.
            days.last().entries.push_back(std::move(entry));
        }
        // A file with no history gives an empty list, not nullopt.
        return days;
    } catch (const UserFileUnavailable& error) {
        user.message(unavailable(error));
        return std::nullopt;
    }
}

bool clearHistory(const Session& session, UserPort& user, std::optional<QDate> day)
{
    try {
        UserFile file = openUserFile(session);
        if (day)
            file.clearHistoryOn(*day);
        else
            file.clearHistory();
        return true;
    } catch (const UserFileUnavailable& error) {
        user.message(unavailable(error));
        return false;
    }
}

void addToWordList(const Session& session, UserPort& user, const QString& character,
                   const std::optional<QString>& reading)
{
    // With no character, the user gets a message and is not asked for a note.
    if (character.isEmpty()) {
        user.message(QStringLiteral("请先查询一个字"));
        return;
    }
    // With a reading, the text reads like "X [ma1]"; without one, it is the character alone.
    const QString what = character + (reading ? QStringLiteral(" [") + *reading + QLatin1Char(']') : QString());
    const std::optional<QString> note = user.input(QStringLiteral("加入") + defaultWordList() + QStringLiteral("：")
                                                   + what + QStringLiteral("\n备注（可不填）："));
    // nullopt means the question was cancelled. An empty note is still a valid answer and still
    // adds.
    if (!note)
        return;
    try {
        // add reports whether the entry was new, and the title says either added or already there.
        const bool added = openUserFile(session).add(defaultWordList(), character, reading, *note);
        user.setTitle((added ? QStringLiteral("已加入") : QStringLiteral("已在")) + defaultWordList()
                      + QStringLiteral("：") + what);
    } catch (const UserFileUnavailable& error) {
        user.message(unavailable(error));
    }
}

} // namespace tessaly
