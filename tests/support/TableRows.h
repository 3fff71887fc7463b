#pragma once

#include "storage/Database.h"

#include <QSqlField>
#include <QSqlRecord>
#include <QStringList>

namespace tessaly::test {

// Every row of a table in id order, each as "column=value" pairs, so that a
// test can tell exactly which rows a command changed.
inline QStringList tableRows(Database& database, const QString& table)
{
    QStringList rows;
    database.forEach(QStringLiteral("select * from %1 order by id").arg(table), {}, [&rows](const QSqlRecord& row) {
        QStringList fields;
        for (int i = 0; i < row.count(); ++i) {
            const QVariant value = row.value(i);
            fields << row.fieldName(i) + QLatin1Char('=')
                          + (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        rows << fields.join(QLatin1Char('|'));
    });
    return rows;
}

// The four tables at once.
inline QStringList dictionaryRows(Database& database)
{
    QStringList rows;
    for (const char* table : {"zidian1", "zidian2", "zidian3", "config"})
        rows << tableRows(database, QLatin1String(table));
    return rows;
}

} // namespace tessaly::test
