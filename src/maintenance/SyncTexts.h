#pragma once

#include <QString>

#include <array>

namespace tessaly::sync {

// The dictionary tables in the order a copy asks for and copies them.
enum class Table { Zidian1, Zidian2, Zidian3, Config };
inline constexpr std::array kTableOrder{Table::Zidian1, Table::Zidian2, Table::Zidian3, Table::Config};

enum class Direction { LocalToRemote, RemoteToLocal };

QString tableName(Table table);

// The recordings question: Yes means the recordings are not copied.
QString recordingsQuestionTitle();
QString recordingsQuestionText();

QString confirmationTitle();
QString confirmationText(Table table);

// The title while the connections open.
QString startTitle();

// The title after a row of `table` is counted; config rows show none (empty).
QString progressTitle(Table table, qint64 rowsCounted);

// The final report. Failed rows are named only when there were any.
QString report(Direction direction, qint64 tables, qint64 rowsCounted, qint64 rowsFailed);
// The line after the report that names the tables not copied.
QString failedTablesLine(const QList<Table>& tables);

} // namespace tessaly::sync
