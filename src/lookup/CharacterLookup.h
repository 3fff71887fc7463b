#pragma once

#include "lookup/Romanisation.h"
#include "ports/ReadingSlot.h"
#include "storage/CharacterRows.h"
#include "storage/Database.h"

#include <QList>
#include <QString>
#include <optional>

namespace tessaly {

struct CharacterLookupResult {
    QString character; // the character looked up
    // The first kReadingSlotCount entries, in id order ("slots" would clash with Qt's keyword).
    QList<ReadingSlot> readingSlots;
    int entryCount = 0;    // every entry found, beyond the slots too
    int selectedSlot = -1; // the last slot marked common; -1 when none is
    // The entry text of the last entry found; nullopt when nothing was found.
    std::optional<QString> entryText;
};

// "许 → [xu3]", with " [常用]" when common, the reading as the learner sees it.
QString slotCaption(const ReadingSlot& slot, Romanisation romanisation);

// Reads the entries of `character` with their phrase readings and what the
// Han database says of it (throws DatabaseError).
CharacterLookupResult lookUpCharacter(Database& database, const QString& character);

// The rows of a character, or of its variants when it has no entries.
struct RowsOfCharacter {
    QList<CharacterRows> found; // each with entries, the character's own or each variant's
    QStringList variants;       // whose rows they are when they are the variants'
};
RowsOfCharacter rowsOfCharacterOrVariants(Database& database, const QString& character);

// The same; for a character without entries, the entries of its simplified and
// traditional variants that have some (in the Han database's order), the
// entry text then starting with a line naming them ("银 → 銀").
CharacterLookupResult lookUpCharacterOrVariants(Database& database, const QString& character);

} // namespace tessaly
