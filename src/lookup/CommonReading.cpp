#include "lookup/CommonReading.h"

#include "storage/ScopedTransaction.h"
#include "storage/EntryTable.h"

namespace tessaly {

std::optional<QString> setCommonReading(Database& database, qint64 entryId)
{
    // The character comes from the entry itself, so a character typed after
    // the lookup can never lose its own common reading.
    EntryTable entries(database);
    const std::optional<QString> character = entries.characterOf(entryId);
    if (!character)
        return std::nullopt;
    entries.setCommonReading(entryId, *character);
    return character;
}

std::optional<qint64> setCommonReadingOf(Database& database, const QString& character, const QString& reading)
{
    ScopedTransaction transaction(database);
    EntryTable entries(database);
    const std::optional<qint64> id = entries.firstIdOf(character, reading);
    if (!id)
        return std::nullopt;
    // The entry was found by `character`, which therefore names the same
    // entries as the character stored in it: no need to read that back.
    entries.setCommonReading(*id, character);
    transaction.commit();
    return id;
}

QString resetPrioritiesReport(qint64 count) { return QStringLiteral("完成，共处理:") + QString::number(count); }

qint64 resetPriorities(Database& database,
                       const std::function<void(qint64 id, const QString& character)>& progress)
{
    EntryTable entries(database);
    if (progress)
        entries.forEachIdAndCharacter(progress);
    // One statement rather than one per row: the same rows end with the same
    // value, and a large table is not written row by row.
    return entries.clearAllPriorities();
}

} // namespace tessaly
