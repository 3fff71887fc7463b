#include "lookup/CommonReading.h"

#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"

namespace tessaly {

std::optional<QString> setCommonReading(Database& database, qint64 entryId)
{
    // The character comes from the entry itself, so a character typed after
    // the lookup can never lose its own common reading.
    std::optional<QString> character;
    database.forEachRow(sql::kCharacterOfEntry, {entryId}, [&character](const StatementRow& row) {
        character = row.text(0);
    });
    if (!character)
        return std::nullopt;
    database.execute(sql::kSetPriorityOfCharacter, {entryId, *character});
    return character;
}

std::optional<qint64> setCommonReadingOf(Database& database, const QString& character, const QString& reading)
{
    ScopedTransaction transaction(database);
    const QVariant id = database.scalar(sql::kFirstIdOfEntry, {character, reading});
    if (id.isNull())
        return std::nullopt;
    // The entry was found by `character`, which therefore names the same
    // entries as the character stored in it: no need to read that back.
    database.execute(sql::kSetPriorityOfCharacter, {id, character});
    transaction.commit();
    return id.toLongLong();
}

QString resetPrioritiesReport(qint64 count) { return QStringLiteral("完成，共处理:") + QString::number(count); }

qint64 resetPriorities(Database& database,
                       const std::function<void(qint64 id, const QString& character)>& progress)
{
    if (progress) {
        database.forEachRow(sql::kAllEntryIds, {},
                            [&progress](const StatementRow& row) { progress(row.integer(0), row.text(1)); });
    }
    // One statement rather than one per row: the same rows end with the same
    // value, and a large table is not written row by row.
    return database.execute(sql::kClearAllPriorities);
}

} // namespace tessaly
