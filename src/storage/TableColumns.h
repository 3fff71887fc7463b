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
    // Adds rows, each given as the values of the columns (the database picks the ids).
    void insert(Database& database, const QList<QVariantList>& rows) const;
    // Rewrites rows, each given as its id followed by the values of the columns.
    void update(Database& database, const QList<QVariantList>& rows) const;

private:
    QString readStatement() const;
};

} // namespace tessaly
