#pragma once

#include "base/Error.h"
#include "storage/ColumnValues.h"
#include "storage/Database.h"

#include <QDateTime>
#include <QList>
#include <vector>

namespace tessaly {

// The learner's file cannot be used: its folder or itself read-only, locked by
// another copy of the program too long, damaged, or written by a newer
// version. The message says which.
class UserFileUnavailable : public Error {
public:
    using Error::Error;
};

// One line of the history.
struct HistoryEntry {
    qint64 id = 0;
    QDateTime at;   // local time
    QString kind;   // "lookup" or "play"
    QString text;   // the character or the reading
    QString source; // "local" or "remote"
    friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

// A recording's measured loudness, kept under the hash of its bytes.
struct ClipLoudness {
    double integratedLufs = 0; // the clip's programme loudness
    double truePeakDbtp = 0;
    int method = 0; // the measuring method's version
    friend bool operator==(const ClipLoudness&, const ClipLoudness&) = default;
};

struct WordListSummary {
    QString name;
    qint64 size = 0;
    friend bool operator==(const WordListSummary&, const WordListSummary&) = default;
};

struct WordListItem {
    QString character;
    NullableText reading; // none: every reading of the character
    QString note;
    friend bool operator==(const WordListItem&, const WordListItem&) = default;
};

// The learner's own SQLite file of history, word lists, preferences and the
// loudness of the recordings played: created on first
// use, apart from the dictionary, never copied. Every method throws
// UserFileUnavailable.
class UserFile {
public:
    // The newest history entries kept.
    static constexpr int kHistoryKept = 10000;
    // The schema version this program writes.
    static constexpr int kVersion = 3;

    // `whenBusy` FailAtOnce: for what is kept by the way (history, loudness),
    // which a file another program holds must never delay.
    static UserFile open(const QString& path, WhenBusy whenBusy = WhenBusy::Wait);

    // Records a lookup or a reading played; the same as the newest entry only
    // moves that entry's time. Keeps the newest kHistoryKept.
    void record(const QString& kind, const QString& text, const QString& source, const QDateTime& at);
    // The newest first.
    std::vector<HistoryEntry> history(int limit);
    void clearHistory();
    // Clears the entries of one day (local time).
    void clearHistoryOn(QDate day);

    QList<WordListSummary> lists();
    // False when a list of that name exists already.
    bool createList(const QString& name);
    // False when there is no such list or the new name is taken.
    bool renameList(const QString& name, const QString& newName);
    bool deleteList(const QString& name);
    // Adds to the list (created when missing); false when it holds the same
    // character and reading already, whose note is then replaced.
    bool add(const QString& list, const QString& character, const NullableText& reading, const QString& note);
    // Removes every item of the character; gives how many.
    int remove(const QString& list, const QString& character);
    // In the order added; empty for a missing list.
    std::vector<WordListItem> items(const QString& list);

    // A preference of the learner's; none when never set.
    std::optional<QString> preference(const QString& name);
    void setPreference(const QString& name, const QString& value);

    // The loudness measured for the recording whose bytes hash to `hash`;
    // none when it was never measured.
    std::optional<ClipLoudness> loudness(const QByteArray& hash);
    // Keeps it, replacing an earlier measurement of the same bytes.
    void setLoudness(const QByteArray& hash, const ClipLoudness& loudness);

private:
    UserFile(Database database, QString path) : database_(std::move(database)), path_(std::move(path)) {}
    template <class Work>
    auto guarded(Work work) -> decltype(work());
    std::optional<qint64> listId(const QString& name);

    Database database_;
    QString path_;
};

} // namespace tessaly
