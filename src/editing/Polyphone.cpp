#include "editing/Polyphone.h"

#include "storage/RowKey.h"
#include "storage/Statements.h"

#include <optional>

namespace tessaly {

PolyphoneCreation createPolyphone(Database& database, const QString& character, const QString& reading)
{
    PolyphoneCreation outcome = PolyphoneCreation::Created;
    database.withKeyLocked(QStringLiteral("zidian1"), rowKey({character, reading}), [&] {
        std::optional<QVariantList> model; // xin, yi, li, kx, gy
        database.forEachRow(sql::kFirstEntryOfCharacter, {character}, [&model](const StatementRow& entry) {
            model = QVariantList{entry.value(1), entry.value(2), entry.value(3), entry.value(4), entry.value(5)};
        });
        if (!model) {
            outcome = PolyphoneCreation::NoTemplate;
            return;
        }
        if (!database.scalar(sql::kFirstIdOfEntry, {character, reading}).isNull()) {
            outcome = PolyphoneCreation::ReadingExists;
            return;
        }
        const QVariantList& copied = *model;
        database.insert(sql::kInsertEntry, {copied[0], reading, 0, copied[1], copied[2], copied[3], copied[4]});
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
    return {};
}

} // namespace tessaly
