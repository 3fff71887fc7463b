/*
 * Asks about overwriting before taking the key's lock, so the check and the write can see
 * different rows.
 */
#include "editing/SaveByKey.h"

#include "editing/EditRefused.h"

namespace tessaly {

SaveOutcome saveByKey(const KeyedSave& save, const ConfirmOverwrite& confirm)
{
    const bool exists = save.exists();
    if (exists && !confirm())
        return SaveOutcome::Declined;
    const bool added = save.findOrAdd([&](qint64 id) {
            // A row found here though none existed at the check was added meanwhile; only an
            // answer given in advance covers it.
            if (!exists && !(confirm.answeredInAdvance() && confirm()))
                throw EditRefused(QStringLiteral("【") + save.name
                                     + QStringLiteral("】的记录刚刚被别人添加，未覆盖，请重新保存"));
            save.overwrite(id);
        });
    return added ? SaveOutcome::Added : SaveOutcome::Replaced;
}

} // namespace tessaly
