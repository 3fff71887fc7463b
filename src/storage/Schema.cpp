#include "storage/Schema.h"

#include "storage/Statements.h"
#include "storage/Version.h"

#include <QFile>

static void initSchemaResources() { Q_INIT_RESOURCE(core); }

namespace tessaly {

void createDictionary(Database& database)
{
    initSchemaResources();
    const QString path = database.kind() == DatabaseKind::Local
        ? QStringLiteral(":/schema/sqlite.sql")
        : QStringLiteral(":/schema/postgres.sql");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("schema %1 is missing from the program").arg(path));
    database.executeScript(QString::fromUtf8(file.readAll()));
    database.insert(sql::kInsertConfig,
                    {programVersion(), QString(), QVariant::fromValue<qint16>(kDefaultReadingGap)});
}

} // namespace tessaly
