#pragma once

#include "storage/EntryTable.h"
#include "storage/HanCharacterTable.h"
#include "storage/PhraseRuleTable.h"

namespace tessaly {

// What a lookup of one character shows: its entries, and the phrase and
// reading of its phrase rules, each in id order.
struct CharacterRows {
    std::vector<EntryRow> entries;
    std::vector<PhraseRuleRow> phraseRules;
    std::optional<HanCharacterRow> han; // what the Han database says of it, when it says anything
};

// All read at once: the rules are those of the character the entries are
// stored under, which the key matches without regard to case either way.
// Throws DatabaseError.
CharacterRows readCharacterRows(Database& database, const QString& character);

} // namespace tessaly
