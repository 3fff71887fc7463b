/*
 * Adds a reading to a character by copying one of its existing entries, and words each outcome for
 * the editor. The copy takes the new reading and priority 0, and nothing is written when the
 * character has no entry or already has that reading.
 */
#include "editing/Polyphone.h"

#include "editing/KeyCleaning.h"
#include "storage/EntryTable.h"

namespace tessaly {

PolyphoneCreation createPolyphone(Database& database, const QString& character, const QString& reading)
{
    requireWritableKey(character, QStringLiteral("字形"));
    requireWritableKey(reading, QStringLiteral("读音"));
    PolyphoneCreation outcome = PolyphoneCreation::Created;
    EntryTable entries(database);
    // Both lookups and the add run inside withKeyLocked for this character and reading, so the
    // check that the reading is absent and the write happen under the same lock.
    entries.withKeyLocked(character, reading, [&] {
        std::optional<EntryRow> entry = entries.firstOfCharacter(character);
        if (!entry) {
            outcome = PolyphoneCreation::NoTemplate;
            return;
        }
        if (entries.firstIdOf(character, reading)) {
            outcome = PolyphoneCreation::ReadingExists;
            return;
        }
        // A copy of the first entry with the new reading, not the common one.
        entry->reading = reading;
        // Priority 1 marks the common reading (readExisting reads it so), so 0 keeps the copy from
        // competing with it.
        entry->priority = 0;
        entries.add(*entry);
    });
    return outcome;
}

QString polyphoneCreationText(PolyphoneCreation outcome, const QString& character, const QString& reading)
{
    switch (outcome) {
    case PolyphoneCreation::Created: return QStringLiteral("创建多音字成功！");
    case PolyphoneCreation::ReadingExists:
        return QStringLiteral("文字【%1】已有读音【%2】，没有再创建").arg(character, reading);
    case PolyphoneCreation::NoTemplate:
        return QStringLiteral("文字【%1】还没有字条可复制，没有创建多音字").arg(character);
    }
    // Reached only for a value outside the three listed; it gives an empty text.
    return {};
}

} // namespace tessaly
