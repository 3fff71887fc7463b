#pragma once

#include "storage/ColumnValues.h"

#include <QString>
#include <functional>
#include <type_traits>

namespace tessaly {

// What a save by key did.
enum class SaveOutcome {
    Added,    // no row had the key: a new one was added
    Replaced, // the first row with the key was overwritten, as confirmed
    Declined  // a row had the key and overwriting it was declined: nothing written
};

// Whether a row with the key may be overwritten. A window asks when it finds
// one; the command line's --replace answers before any row is seen, so its
// answer also stands for a row another writer adds while the save waits.
class ConfirmOverwrite {
public:
    // Asked when a row with the key exists; true lets it be overwritten.
    template <class Ask>
        requires std::is_invocable_r_v<bool, Ask>
    ConfirmOverwrite(Ask ask) : ask_(std::move(ask)) {}
    static ConfirmOverwrite answeredInAdvance(bool overwrite)
    {
        ConfirmOverwrite confirm([overwrite] { return overwrite; });
        confirm.inAdvance_ = true;
        return confirm;
    }

    bool operator()() const { return ask_(); }
    bool answeredInAdvance() const { return inAdvance_; }

private:
    std::function<bool()> ask_;
    bool inAdvance_ = false;
};

// One row of a table found or added by its key.
struct KeyedSave {
    QString name; // how a refusal names the row
    // Whether a row with the key exists.
    std::function<bool()> exists;
    // Finds the first row with the key under the key's lock, or adds the row;
    // runs `whenFound` on a found row's id before the lock is released. True
    // when it added the row.
    std::function<bool(const std::function<void(qint64 id)>& whenFound)> findOrAdd;
    std::function<void(qint64 id)> overwrite;
};

// Adds the row, or, once `confirm` says so, overwrites the first row with the
// key. The question is asked before the key's lock is taken, so a slow answer
// holds no other writer up; a row added by someone else meanwhile is refused
// (EditRefused), since nobody was asked about it, unless the answer was given
// in advance. Throws DatabaseError.
SaveOutcome saveByKey(const KeyedSave& save, const ConfirmOverwrite& confirm);

// An empty box as a value: none, so that it never overwrites a column.
inline NullableText unlessEmpty(const QString& text) { return text.isEmpty() ? NullableText() : NullableText(text); }

inline QString overwriteTitle() { return QStringLiteral("是否覆盖"); }

} // namespace tessaly
