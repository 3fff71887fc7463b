#include "editing/SaveByKey.h"

#include "editing/EditRefused.h"
#include "storage/Database.h"

namespace tessaly {

SaveOutcome saveByKey(Database& database, const KeyedSave& save, const ConfirmOverwrite& confirm)
{
    const bool exists = !database.scalar(save.findSql, save.findParams).isNull();
    if (exists && !confirm())
        return SaveOutcome::Declined;
    const Database::FoundOrInserted row = database.findOrInsert(
        save.table, save.key, save.findSql, save.findParams, save.insertSql, save.insertParams, [&](qint64 id) {
            if (!exists && !(confirm.answeredInAdvance() && confirm()))
                throw EditRefused(QStringLiteral("【") + save.name
                                     + QStringLiteral("】的记录刚刚被别人添加，未覆盖，请重新保存"));
            save.overwrite(id);
        });
    return row.inserted ? SaveOutcome::Added : SaveOutcome::Replaced;
}

} // namespace tessaly
