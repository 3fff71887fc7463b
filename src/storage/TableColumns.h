#pragma once

#include "storage/Database.h"

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QVariant>
#include <vector>

namespace tessaly {

// One column of a table with the type the server resolves its bound values by.
struct Column {
    QLatin1String name;
    QLatin1String serverType;
};

// A table's columns other than id, in the order its rows bind them: the
// statements that read, add and rewrite whole rows many at a time are made
// from this one list, so they cannot disagree on the order.
struct TableColumns {
    QLatin1String table;
    std::vector<Column> columns;

    // The same table without one column (rows then bind one value fewer).
    TableColumns without(QLatin1String column) const;

    // Every row in id order, id first and then the columns; `read` makes a row of each.
    template <class Row, class Read>
    std::vector<Row> readAll(Database& database, Read read) const
    {
        std::vector<Row> rows;
        database.forEachRow(readStatement(), {}, [&](const StatementRow& row) { rows.push_back(read(row)); });
        return rows;
    }
    // Adds rows, each bound as `valuesOf` gives the values of the columns (the
    // database picks the ids).
    template <class Row, class Values>
    void insertRows(Database& database, const std::vector<Row>& rows, Values valuesOf) const
    {
        QList<QVariantList> values;
        for (const Row& row : rows)
            values << valuesOf(row);
        insert(database, values);
    }
    // Rewrites rows by id with the values of the columns; values past this
    // list's columns (one left out by without()) are not bound.
    template <class Row, class Values>
    void updateRows(Database& database, const std::vector<Row>& rows, Values valuesOf) const
    {
        QList<QVariantList> values;
        for (const Row& row : rows)
            values << (QVariantList{row.id} + valuesOf(row)).mid(0, qsizetype(columns.size()) + 1);
        update(database, values);
    }

private:
    QString readStatement() const;
    // Each row as the values of the columns; for an update, its id first.
    void insert(Database& database, const QList<QVariantList>& rows) const;
    void update(Database& database, const QList<QVariantList>& rows) const;
};

} // namespace tessaly
