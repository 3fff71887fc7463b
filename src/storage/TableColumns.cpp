/*
 * Builds the statements that read, add and rewrite whole rows of one table from its column list.
 * Insert and update hand sql::withRows the statement, one placeholder group per row and the row
 * count, then bind all rows' values flattened in row order; an update row carries its id first.
 */
#include "storage/TableColumns.h"

#include "storage/Statements.h"

#include <QStringList>
#include <algorithm>

namespace tessaly {

namespace {

// Gives "(?, ?, ?)" for a count of 3, one group of placeholders for one row.
QString placeholders(qsizetype count) { return QStringLiteral("(") + QStringList(count, QStringLiteral("?")).join(QStringLiteral(", ")) + QLatin1Char(')'); }

// Joins rows end to end, [[a, b], [c, d]] giving [a, b, c, d], the order in which the row groups'
// placeholders are bound.
QVariantList flattened(const QList<QVariantList>& rows)
{
    QVariantList values;
    for (const QVariantList& row : rows)
        values += row;
    return values;
}

} // namespace

TableColumns TableColumns::without(QLatin1String column) const
{
    TableColumns fewer = *this;
    // Drops every column of that name; an unknown name leaves the list as it is.
    std::erase_if(fewer.columns, [column](const Column& c) { return c.name == column; });
    return fewer;
}

QString TableColumns::readStatement() const
{
    QStringList names{QStringLiteral("id")};
    for (const Column& column : columns)
        names << column.name;
    // The id leads, so column 0 of each result row is the id and the columns follow from column 1.
    return QStringLiteral("select %1 from %2 order by id").arg(names.join(QStringLiteral(", ")), table);
}

void TableColumns::insert(Database& database, const QList<QVariantList>& rows) const
{
    QStringList names;
    for (const Column& column : columns)
        names << column.name;
    const QString statement = QStringLiteral("insert into %1 (%2) values %3").arg(table, names.join(QStringLiteral(", ")));
    database.execute(sql::withRows(statement, placeholders(qsizetype(columns.size())), rows.size()), flattened(rows));
}

// The server resolves the values of an update list by their casts; the local
// file takes them as they are, as a cast to the server's binary type would
// turn a recording into a number there.
void TableColumns::update(Database& database, const QList<QVariantList>& rows) const
{
    QStringList assignments;
    QStringList casts{QStringLiteral("cast(? as bigint)")};
    for (std::size_t i = 0; i < columns.size(); ++i) {
        // v.column1 holds the id, so column i is v.column(i+2): the first column is v.column2, the
        // third v.column4.
        assignments << QStringLiteral("%1=v.column%2").arg(columns[i].name).arg(i + 2);
        casts << QStringLiteral("cast(? as %1)").arg(columns[i].serverType);
    }
    const QString statement = QStringLiteral("update %1 set %2 from (values %3) as v where %1.id=v.column1")
                                  .arg(table, assignments.join(QStringLiteral(", ")));
    const QString row = database.kind() == DatabaseKind::Remote
                            ? QStringLiteral("(") + casts.join(QStringLiteral(", ")) + QLatin1Char(')')
                            : placeholders(qsizetype(columns.size()) + 1);
    database.execute(sql::withRows(statement, row, rows.size()), flattened(rows));
}

} // namespace tessaly
