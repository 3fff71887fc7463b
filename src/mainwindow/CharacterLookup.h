#pragma once

#include "storage/Database.h"

#include <QList>
#include <QString>
#include <optional>

namespace tessaly {

// The main window shows at most this many readings of a character.
inline constexpr int kReadingSlotCount = 11;

// One reading of a character as a slot of the main window shows it.
struct ReadingSlot {
    qint64 id = 0;   // zidian1.id, the hover tip of Option2(i)
    QString caption; // "许 → [xu3]", with " [常用]" when common
    QString reading; // zidian1.pinyin, the hover tip of Command8(i) (empty for null)
    bool common = false;
};

struct CharacterLookupResult {
    QString character; // the character looked up
    // The first kReadingSlotCount entries, in id order ("slots" would clash with Qt's keyword).
    QList<ReadingSlot> readingSlots;
    int entryCount = 0;    // every entry found, beyond the slots too
    int selectedSlot = -1; // the last slot marked common; -1 when none is
    // The entry text of the last entry found; nullopt when nothing was found.
    std::optional<QString> entryText;
};

// The first character (code point) of a text; empty for an empty text.
QString firstCharacter(const QString& text);

// Reads the entries of `character` with their phrase readings (throws DatabaseError).
CharacterLookupResult lookUpCharacter(Database& database, const QString& character);

} // namespace tessaly
