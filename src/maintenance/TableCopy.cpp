#include "maintenance/TableCopy.h"

#include "maintenance/CopyPlan.h"
#include "storage/Database.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"

namespace tessaly::sync {

namespace {

// Recording bytes per statement besides its rows: enough to make the
// statements few, small enough that one batch never holds much memory twice.
constexpr qint64 kBatchBytes = 16 * 1024 * 1024;

SmallInt smallInt(const StatementRow& row, int column)
{
    return row.isNull(column) ? SmallInt() : SmallInt(qint16(row.integer(column)));
}

Bytes bytes(const StatementRow& row, int column) { return row.isNull(column) ? Bytes() : Bytes(row.bytes(column)); }

QVariant bound(const Text& value) { return boundText(value); }
QVariant bound(const SmallInt& value) { return value ? QVariant(int(*value)) : QVariant(QMetaType(QMetaType::Int)); }
QVariant bound(const Bytes& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QByteArray));
}

// What each table's rows read, bind and write; updates start with the target id.
struct EntryLayout {
    using Row = Zidian1Row;
    static constexpr Table kTable = Table::Zidian1;
    static Row read(const StatementRow& r)
    {
        return {r.integer(0), optionalText(r, 1), optionalText(r, 2), optionalText(r, 3), optionalText(r, 4), optionalText(r, 5), optionalText(r, 6),
                smallInt(r, 7)};
    }
    static QVariantList values(const Row& row)
    {
        return {bound(row.xin), bound(row.pinyin), bound(row.yi), bound(row.li), bound(row.kx), bound(row.gy),
                bound(row.yx)};
    }
    static qint64 size(const Row&) { return 0; }
};

struct ReadingLayout {
    using Row = Zidian2Row;
    static constexpr Table kTable = Table::Zidian2;
    static Row read(const StatementRow& r)
    {
        return {r.integer(0), optionalText(r, 1), optionalText(r, 2), optionalText(r, 3), r.columnCount() > 4 ? bytes(r, 4) : Bytes()};
    }
    static QVariantList values(const Row& row)
    {
        return {bound(row.xin), bound(row.yin), bound(row.intro), bound(row.du)};
    }
    static qint64 size(const Row& row) { return row.du ? row.du->size() : 0; }
};

struct PhraseRuleLayout {
    using Row = Zidian3Row;
    static constexpr Table kTable = Table::Zidian3;
    static Row read(const StatementRow& r) { return {r.integer(0), optionalText(r, 1), optionalText(r, 2), optionalText(r, 3)}; }
    static QVariantList values(const Row& row) { return {bound(row.xin), bound(row.ci), bound(row.yin)}; }
    static qint64 size(const Row&) { return 0; }
};

struct ConfigLayout {
    using Row = ConfigRow;
    static constexpr Table kTable = Table::Config;
    static Row read(const StatementRow& r) { return {r.integer(0), optionalText(r, 1), optionalText(r, 2), smallInt(r, 3)}; }
    static QVariantList values(const Row& row) { return {bound(row.qinjin), bound(row.ver), bound(row.slee)}; }
    static qint64 size(const Row&) { return 0; }
};

// One kind of statement of a table: its text with "%1" for the rows, one
// row's placeholders, and the values of a planned write in that order.
template <class Row>
struct WriteStatement {
    QString sql;
    QString valuesRow;
    std::function<QVariantList(const Row&)> values;
};

template <class TableLayout>
std::vector<typename TableLayout::Row> readTable(Database& database, const QString& sql)
{
    std::vector<typename TableLayout::Row> rows;
    database.forEachRow(sql, {}, [&rows](const StatementRow& row) { rows.push_back(TableLayout::read(row)); });
    return rows;
}

// Writes the planned rows of one table inside the transaction that holds it.
class TableWriter {
public:
    TableWriter(Database& target, Table table, qint64 total, const CopyResult& result, const CopyOptions& options)
        : target_(target), table_(table), total_(total), result_(result), options_(options) {}

    // This table's rows written and failed, with the causes of the failed ones.
    const BulkReport& rows() const { return rows_; }

    void countWithoutWrite(qint64 rows)
    {
        rows_.rowsDone(rows);
        report();
    }

    template <class TableLayout, class Row = typename TableLayout::Row>
    void write(const std::vector<PlannedWrite<Row>>& writes, const WriteStatement<Row>& statement)
    {
        qsizetype first = 0;
        while (first < qsizetype(writes.size())) {
            qsizetype end = first;
            qint64 bytes = 0;
            while (end < qsizetype(writes.size()) && end - first < qsizetype(kRowsPerBatch)
                   && (end == first || bytes + TableLayout::size(writes[end].values) <= kBatchBytes))
                bytes += TableLayout::size(writes[end++].values);
            writeBatch(writes, first, end, statement);
            first = end;
            report();
        }
    }

private:
    template <class Row>
    void run(const std::vector<PlannedWrite<Row>>& writes, qsizetype first, qsizetype end,
             const WriteStatement<Row>& statement)
    {
        QVariantList params;
        for (qsizetype i = first; i < end; ++i)
            params += statement.values(writes[i].values);
        target_.execute(sql::withRows(statement.sql, statement.valuesRow, end - first), params);
    }

    // A batch under a savepoint; when it fails, each of its rows under its own,
    // so that one bad row does not lose its neighbours. A savepoint that cannot
    // be rolled back means the connection is gone: that ends the table.
    template <class Row>
    void writeBatch(const std::vector<PlannedWrite<Row>>& writes, qsizetype first, qsizetype end,
                    const WriteStatement<Row>& statement)
    {
        const QString batchFailure = attempt(writes, first, end, statement);
        if (batchFailure.isNull()) {
            for (qsizetype i = first; i < end; ++i)
                rows_.rowsDone(writes[i].sourceRows);
            return;
        }
        if (end - first == 1) {
            rows_.rowsFailed(writes[first].sourceRows, batchFailure);
            return;
        }
        for (qsizetype i = first; i < end; ++i) {
            const QString failure = attempt(writes, i, i + 1, statement);
            if (failure.isNull())
                rows_.rowsDone(writes[i].sourceRows);
            else
                rows_.rowsFailed(writes[i].sourceRows, failure);
        }
    }

    // Why the rows could not be written; null when they were.
    template <class Row>
    QString attempt(const std::vector<PlannedWrite<Row>>& writes, qsizetype first, qsizetype end,
                    const WriteStatement<Row>& statement)
    {
        target_.execute(sql::kSavepoint);
        try {
            run(writes, first, end, statement);
        } catch (const DatabaseError& error) {
            target_.execute(sql::kRollbackToSavepoint);
            return error.message().isNull() ? QStringLiteral("") : error.message();
        }
        target_.execute(sql::kReleaseSavepoint);
        return {};
    }

    void report()
    {
        if (options_.progress)
            options_.progress({table_, rows_.done(), total_, result_.rows.done() + rows_.done()});
    }

    Database& target_;
    Table table_;
    qint64 total_;
    const CopyResult& result_;
    const CopyOptions& options_;
    BulkReport rows_;
};

template <class TableLayout>
WriteStatement<typename TableLayout::Row> insertStatement(const QString& sql, const QString& valuesRow)
{
    return {sql, valuesRow, &TableLayout::values};
}

// An update writes the target id and then the first of a row's values, as
// many as its values row has places (zidian2's recording comes last and is
// left out without the flag).
template <class TableLayout>
WriteStatement<typename TableLayout::Row> updateStatement(const QString& sql, const QString& valuesRow)
{
    const qsizetype places = valuesRow.count(QLatin1Char('?'));
    return {sql, valuesRow, [places](const typename TableLayout::Row& row) {
                return (QVariantList{QVariant(row.id)} + TableLayout::values(row)).mid(0, places);
            }};
}

// The value rows of an update list: the server needs each value's type.
QString updateValues(const Database& target, QLatin1String local, QLatin1String remote)
{
    return target.kind() == DatabaseKind::Remote ? QString(remote) : QString(local);
}

struct TableStatements {
    QString readSource;
    QString readTarget;
    QString insert;
    QString insertValues;
    QString update;
    QString updateValues;
};

TableStatements statementsOf(Table table, const Database& target, bool copyRecordings)
{
    switch (table) {
    case Table::Zidian1:
        return {sql::kCopyReadEntries, sql::kCopyReadEntries, sql::kCopyInsertEntries, sql::kCopyEntryValues, {}, {}};
    case Table::Zidian2:
        if (copyRecordings)
            return {sql::kCopyReadReadingsWithRecordings, sql::kCopyReadReadings, sql::kCopyInsertReadings,
                    sql::kCopyReadingValues, sql::kCopyUpdateReadingsWithRecordings,
                    updateValues(target, sql::kCopyReadingRecordingUpdateValuesLocal,
                                 sql::kCopyReadingRecordingUpdateValuesRemote)};
        return {sql::kCopyReadReadings, sql::kCopyReadReadings, sql::kCopyInsertReadings, sql::kCopyReadingValues,
                sql::kCopyUpdateReadings,
                updateValues(target, sql::kCopyReadingUpdateValuesLocal, sql::kCopyReadingUpdateValuesRemote)};
    case Table::Zidian3:
        return {sql::kCopyReadPhraseRules, sql::kCopyReadPhraseRules, sql::kCopyInsertPhraseRules,
                sql::kCopyPhraseRuleValues, sql::kCopyUpdatePhraseRules,
                updateValues(target, sql::kCopyPhraseRuleUpdateValuesLocal, sql::kCopyPhraseRuleUpdateValuesRemote)};
    case Table::Config:
        break;
    }
    return {sql::kCopyReadConfig, sql::kCopyReadConfig, sql::kCopyInsertConfig, sql::kCopyConfigValues,
            sql::kCopyUpdateConfig,
            updateValues(target, sql::kCopyConfigUpdateValuesLocal, sql::kCopyConfigUpdateValuesRemote)};
}

template <class TableLayout>
TablePlan<typename TableLayout::Row> planTable(const std::vector<typename TableLayout::Row>& source,
                                        const std::vector<typename TableLayout::Row>& target, bool copyRecordings)
{
    if constexpr (TableLayout::kTable == Table::Zidian1)
        return planZidian1(source, target);
    else if constexpr (TableLayout::kTable == Table::Zidian2)
        return planZidian2(source, target, {copyRecordings, false});
    else if constexpr (TableLayout::kTable == Table::Zidian3)
        return planZidian3(source, target);
    else
        return planConfig(source, target);
}

template <class TableLayout>
void copyTable(Database& source, Database& target, const CopyOptions& options, CopyResult& result)
{
    const TableStatements statements = statementsOf(TableLayout::kTable, target, options.copyRecordings);
    std::vector<typename TableLayout::Row> sourceRows;
    try {
        sourceRows = readTable<TableLayout>(source, statements.readSource);
    } catch (const DatabaseError& error) {
        // Rows read before the error may be any part of the table: none is copied.
        result.failTable(TableLayout::kTable, error.message(), 0);
        return;
    }

    qint64 planned = qint64(sourceRows.size());
    try {
        ScopedTransaction transaction(target, ScopedTransaction::Lock::Writing);
        target.lockTable(tableName(TableLayout::kTable));
        const auto plan = planTable<TableLayout>(sourceRows, readTable<TableLayout>(target, statements.readTarget),
                                          options.copyRecordings);
        planned = plan.counted;
        TableWriter writer(target, TableLayout::kTable, plan.counted, result, options);
        writer.countWithoutWrite(plan.countedWithoutWrite());
        writer.write<TableLayout>(plan.updates, updateStatement<TableLayout>(statements.update, statements.updateValues));
        writer.write<TableLayout>(plan.inserts, insertStatement<TableLayout>(statements.insert, statements.insertValues));
        transaction.commit();
        ++result.tables;
        result.rows.add(writer.rows());
    } catch (const DatabaseError& error) {
        // The transaction is gone and with it every row of the table.
        result.failTable(TableLayout::kTable, error.message(), planned);
    }
}

} // namespace

CopyResult copyTables(Database& source, Database& target, const CopyOptions& options)
{
    CopyResult result;
    for (const Table table : kTableOrder) {
        if (options.confirm && !options.confirm(table))
            continue;
        switch (table) {
        case Table::Zidian1: copyTable<EntryLayout>(source, target, options, result); break;
        case Table::Zidian2: copyTable<ReadingLayout>(source, target, options, result); break;
        case Table::Zidian3: copyTable<PhraseRuleLayout>(source, target, options, result); break;
        case Table::Config: copyTable<ConfigLayout>(source, target, options, result); break;
        }
    }
    return result;
}

} // namespace tessaly::sync
