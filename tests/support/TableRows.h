#pragma once

#include "storage/Database.h"

#include <QStringList>
#include <QVariantList>
#include <stdexcept>
#include <vector>

namespace tessaly::test {

// One row of an answer as plain values, its columns read by position or by
// name (in any letter case, as the databases take names). A name the answer
// lacks throws, so a misspelt column fails the test rather than reading as NULL.
class Row {
public:
    explicit Row(const StatementRow& row)
    {
        for (int column = 0; column < row.columnCount(); ++column) {
            names_ << row.columnName(column);
            values_ << row.value(column);
        }
    }

    int count() const { return int(values_.size()); }
    QString fieldName(int column) const { return names_.at(column); }
    QVariant value(int column) const { return values_.at(column); }
    QVariant value(const QString& name) const
    {
        for (qsizetype column = 0; column < names_.size(); ++column) {
            if (names_[column].compare(name, Qt::CaseInsensitive) == 0)
                return values_.at(column);
        }
        throw std::out_of_range("no column " + name.toStdString() + " in the answer");
    }
    // NULL, as against an empty text or byte array.
    bool isNull(const QString& name) const { return value(name).isNull(); }

private:
    QStringList names_;
    QVariantList values_;
};

// Every row of a read-only query.
inline std::vector<Row> rows(Database& database, const QString& sql, const QVariantList& params = {})
{
    std::vector<Row> result;
    database.forEachRow(sql, params, [&result](const StatementRow& row) { result.emplace_back(row); });
    return result;
}

// Every row of a table in id order, each as "column=value" pairs, so that a
// test can tell exactly which rows a command changed.
inline QStringList tableRows(Database& database, const QString& table)
{
    QStringList rows;
    for (const Row& row : test::rows(database, QStringLiteral("select * from %1 order by id").arg(table))) {
        QStringList fields;
        for (int i = 0; i < row.count(); ++i) {
            const QVariant value = row.value(i);
            fields << row.fieldName(i) + QLatin1Char('=')
                          + (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        rows << fields.join(QLatin1Char('|'));
    }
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
