#include "editing/Polyphone.h"

#include "storage/RowKey.h"
#include "storage/Statements.h"

#include <QSqlRecord>

namespace tessaly {

PolyphoneCreation createPolyphone(Database& database, const QString& character, const QString& reading)
{
    PolyphoneCreation outcome = PolyphoneCreation::Created;
    database.withKeyLocked(QStringLiteral("zidian1"), rowKey({character, reading}), [&] {
        const std::vector<QSqlRecord> model = database.rows(sql::kFirstEntryOfCharacter, {character});
        if (model.empty()) {
            outcome = PolyphoneCreation::NoTemplate;
            return;
        }
        if (!database.scalar(sql::kFirstIdOfEntry, {character, reading}).isNull()) {
            outcome = PolyphoneCreation::ReadingExists;
            return;
        }
        const QSqlRecord& entry = model.front();
        const auto column = [&entry](const char* name) { return entry.value(QLatin1String(name)); };
        database.insert(sql::kInsertEntry, {column("xin"), reading, 0, column("yi"), column("li"), column("kx"),
                                            column("gy")});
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
