#pragma once

#include "storage/ColumnValues.h"
#include "storage/Database.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <vector>

namespace tessaly {

// A zidian3 row: the reading a character takes inside one phrase.
struct PhraseRuleRow {
    qint64 id = 0;
    NullableText character; // xin
    NullableText phrase;    // ci
    NullableText reading;   // yin
    bool operator==(const PhraseRuleRow&) const = default;
};

// The phrase rules (zidian3) as features read and write them. Throws DatabaseError.
class PhraseRuleTable {
public:
    explicit PhraseRuleTable(Database& database) : database_(database) {}

    // Adds the rule, or rewrites the first one of its character and phrase,
    // under their key lock; true when it was added.
    bool save(const QString& character, const QString& phrase, const QString& reading);
    // The rules of each of `characters` that has some, each in id order (the
    // character and phrase as stored).
    QHash<QString, QList<PhraseRuleRow>> ofCharacters(const QStringList& characters);

    // Adds the rules whose character and phrase are still missing, in their
    // order, under their key locks, inside the caller's write transaction;
    // gives how many were added.
    qint64 addMissing(const std::vector<PhraseRuleRow>& rules);
    // Removes the rules of `rules`' ids that still hold their character, phrase
    // and reading, under their key locks, inside the caller's write
    // transaction; gives how many were removed.
    qint64 removeUnchanged(const std::vector<PhraseRuleRow>& rules);
    // Gives the rules of `rules`' ids new ids after every other, in their
    // order and as they are now, under their key locks, inside the caller's
    // write transaction; gives how many were moved.
    qint64 moveToEnd(const std::vector<PhraseRuleRow>& rules);

    // Every rule in id order, and whole rules added or rewritten (the copy's reads and writes).
    std::vector<PhraseRuleRow> all();
    void insertAll(const std::vector<PhraseRuleRow>& rules);
    void updateAll(const std::vector<PhraseRuleRow>& rules);

private:
    Database& database_;
};

} // namespace tessaly
