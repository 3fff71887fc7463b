#include "editing/NewEntry.h"

#include "editing/EditRefused.h"
#include "editing/KeyCleaning.h"
#include "storage/EntryTable.h"

namespace tessaly {

SaveOutcome saveEntry(Database& database, const NewEntry& entry, const ConfirmOverwrite& confirm)
{
    // The reading is half the entry's key: without one, no later save could
    // find the row again, and every save would add another.
    if (entry.reading.trimmed().isEmpty())
        throw EditRefused(QStringLiteral("请填写拼音"));
    requireWritableKey(entry.character, QStringLiteral("字形"));
    requireWritableKey(entry.reading, QStringLiteral("拼音"));
    EntryTable entries(database);
    // Empty boxes are none: they are stored as NULL and never overwrite.
    const EntryRow row{0,
                       entry.character,
                       unlessEmpty(entry.reading),
                       unlessEmpty(entry.meaning),
                       unlessEmpty(entry.examples),
                       unlessEmpty(entry.kangxi),
                       unlessEmpty(entry.guangyun),
                       std::nullopt};
    const KeyedSave save{
        entry.character + QLatin1Char(' ') + entry.reading,
        [&] { return entries.firstIdOf(entry.character, entry.reading).has_value(); },
        [&](const auto& whenFound) { return entries.findOrAdd(row, whenFound).inserted; },
        [&](qint64 id) { entries.overwriteTexts(id, row); }};
    return saveByKey(save, confirm);
}

} // namespace tessaly
