#include "editing/NewEntry.h"

#include "editing/EditRefused.h"
#include "storage/RowKey.h"
#include "storage/Database.h"
#include "storage/Statements.h"

namespace tessaly {

SaveOutcome saveEntry(Database& database, const NewEntry& entry, const ConfirmOverwrite& confirm)
{
    // The reading is half the entry's key: without one, no later save could
    // find the row again, and every save would add another.
    if (entry.reading.trimmed().isEmpty())
        throw EditRefused(QStringLiteral("请填写拼音"));
    const KeyedSave save{
        QStringLiteral("zidian1"),
        rowKey({entry.character, entry.reading}),
        entry.character + QLatin1Char(' ') + entry.reading,
        sql::kFirstIdOfEntry,
        {entry.character, entry.reading},
        sql::kInsertEntry,
        {entry.character, unlessEmpty(entry.reading), QVariant(), unlessEmpty(entry.meaning),
         unlessEmpty(entry.examples), unlessEmpty(entry.kangxi), unlessEmpty(entry.guangyun)},
        [&](qint64 id) {
            database.execute(sql::kUpdateEntryTexts,
                             {unlessEmpty(entry.reading), unlessEmpty(entry.meaning), unlessEmpty(entry.examples),
                              unlessEmpty(entry.kangxi), unlessEmpty(entry.guangyun), id});
        }};
    return saveByKey(database, save, confirm);
}

} // namespace tessaly
