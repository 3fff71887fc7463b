/*
 * Copies each confirmed dictionary table from one database into another, one table at a time in
 * kTableOrder. For each table, copyTable reads every source row first. Then, inside a write
 * transaction with the target table locked, it reads the target rows and has planTable decide in
 * memory which rows to update, insert or only count. A TableWriter splits those lists into batches
 * by row count and recording bytes, writes each batch under a savepoint and reports progress after
 * every batch. All outcomes build up in the one CopyResult that copyTables passes through every
 * table and returns.
 */
#include "maintenance/TableCopy.h"

#include "maintenance/CopyPlan.h"
#include "storage/Database.h"
#include "storage/ScopedTransaction.h"
#include "storage/Savepoint.h"

namespace tessaly::sync {

namespace {

// Recording bytes per statement besides its rows: enough to make the
// statements few, small enough that one batch never holds much memory twice.
constexpr qint64 kBatchBytes = 16 * 1024 * 1024;

// What each table's copy reads and writes; the recordings of zidian2 only
// with the flag.
struct EntryLayout {
    using Row = EntryRow;
    // The layouts give copyTable and TableWriter one static interface per table; kTable picks the
    // planning rule in planTable and names the table in failures and progress.
    static constexpr Table kTable = Table::Zidian1;
    static std::vector<Row> read(Database& database, bool) { return EntryTable(database).all(); }
    static void insert(Database& database, const std::vector<Row>& rows, bool) { EntryTable(database).insertAll(rows); }
    static void update(Database& database, const std::vector<Row>& rows, bool) { EntryTable(database).updateAll(rows); }
    // Only zidian2 rows carry recordings, so the other layouts weigh every row at zero and their
    // batches are bounded by row count alone.
    static qint64 size(const Row&) { return 0; }
};

struct ReadingLayout {
    using Row = ReadingRow;
    static constexpr Table kTable = Table::Zidian2;
    static std::vector<Row> read(Database& database, bool recordings) { return ReadingTable(database).all(recordings); }
    static void insert(Database& database, const std::vector<Row>& rows, bool) { ReadingTable(database).insertAll(rows); }
    static void update(Database& database, const std::vector<Row>& rows, bool recordings)
    {
        ReadingTable(database).updateAll(rows, recordings);
    }
    // A row without a recording weighs nothing; one with a recording weighs its byte size.
    static qint64 size(const Row& row) { return row.recording ? row.recording->size() : 0; }
};

struct PhraseRuleLayout {
    using Row = PhraseRuleRow;
    static constexpr Table kTable = Table::Zidian3;
    static std::vector<Row> read(Database& database, bool) { return PhraseRuleTable(database).all(); }
    static void insert(Database& database, const std::vector<Row>& rows, bool) { PhraseRuleTable(database).insertAll(rows); }
    static void update(Database& database, const std::vector<Row>& rows, bool) { PhraseRuleTable(database).updateAll(rows); }
    static qint64 size(const Row&) { return 0; }
};

struct ConfigLayout {
    using Row = ConfigRow;
    static constexpr Table kTable = Table::Config;
    static std::vector<Row> read(Database& database, bool) { return ConfigTable(database).all(); }
    static void insert(Database& database, const std::vector<Row>& rows, bool) { ConfigTable(database).insertAll(rows); }
    static void update(Database& database, const std::vector<Row>& rows, bool) { ConfigTable(database).updateAll(rows); }
    static qint64 size(const Row&) { return 0; }
};

// How a batch of planned rows is written: added or rewritten.
template <class Row>
using WriteRows = std::function<void(const std::vector<Row>& rows)>;

// Writes the planned rows of one table inside the transaction that holds it.
class TableWriter {
public:
    // result and options are held by reference and read on every progress report, so both must
    // outlive the writer.
    TableWriter(Database& target, Table table, qint64 total, const CopyResult& result, const CopyOptions& options)
        : target_(target), table_(table), total_(total), result_(result), options_(options) {}

    // This table's rows written and failed, with the causes of the failed ones.
    const BulkReport& rows() const { return rows_; }

    // Rows the plan counts without writing anything are credited as done at once and reported,
    // before any batch is written.
    void countWithoutWrite(qint64 rows)
    {
        rows_.rowsDone(rows);
        report();
    }

    template <class TableLayout, class Row = typename TableLayout::Row>
    void write(const std::vector<PlannedWrite<Row>>& writes, const WriteRows<Row>& statement)
    {
        // Consecutive writes go into one batch until kRowsPerBatch rows are taken or the next
        // recording would push the batch past kBatchBytes. The first row always goes in, so a row
        // larger than the limit still forms a batch of its own. Example: recordings of 10, 4 and 5
        // MiB give a batch of 10+4, then one of 5, since 14+5 exceeds 16.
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
    // Copies the values of writes[first, end) into one vector and runs the statement on it once.
    template <class Row>
    void run(const std::vector<PlannedWrite<Row>>& writes, qsizetype first, qsizetype end,
             const WriteRows<Row>& statement)
    {
        std::vector<Row> rows;
        for (qsizetype i = first; i < end; ++i)
            rows.push_back(writes[i].values);
        statement(rows);
    }

    // A batch under a savepoint; when it fails, each of its rows under its own,
    // so that one bad row does not lose its neighbours. A savepoint that cannot
    // be rolled back means the connection is gone: that ends the table.
    template <class Row>
    void writeBatch(const std::vector<PlannedWrite<Row>>& writes, qsizetype first, qsizetype end,
                    const WriteRows<Row>& statement)
    {
        const QString batchFailure = attempt(writes, first, end, statement);
        if (batchFailure.isNull()) {
            for (qsizetype i = first; i < end; ++i)
                rows_.rowsDone(writes[i].sourceRows);
            return;
        }
        // A single failed row is not retried: the batch failure is already its own.
        if (end - first == 1) {
            rows_.rowsFailed(writes[first].sourceRows, batchFailure);
            return;
        }
        // Each retry runs under its own savepoint, so the rows that succeed stay written while the
        // failed ones are counted with their own causes.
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
                    const WriteRows<Row>& statement)
    {
        return failureUnderSavepoint(target_, [&] { run(writes, first, end, statement); });
    }

    // rowsCounted adds this table's rows to result_, which so far holds only earlier tables,
    // because this table's report joins the result only after its commit.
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

// The planning rule is chosen at compile time from the layout's table; any table other than the
// three zidian ones falls to planConfig.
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
    using Row = typename TableLayout::Row;
    const bool recordings = options.copyRecordings;
    std::vector<Row> sourceRows;
    // The source is read whole before the target transaction begins, so a read failure leaves the
    // target untouched.
    try {
        sourceRows = TableLayout::read(source, recordings);
    } catch (const DatabaseError& error) {
        // Rows read before the error may be any part of the table: none is copied.
        result.failTable(TableLayout::kTable, error.message(), 0);
        return;
    }

    // Until a plan exists, the rows lost on failure are taken as the source row count; after
    // planning they become the plan's count.
    qint64 planned = qint64(sourceRows.size());
    try {
        ScopedTransaction transaction(target, ScopedTransaction::Lock::Writing);
        // The table lock comes before the target is read, so the plan is built from the target as
        // it stands under the lock.
        target.lockTable(tableName(TableLayout::kTable));
        // The target side is read with the recordings flag off, so zidian2 recordings are never
        // loaded from the target.
        const auto plan = planTable<TableLayout>(sourceRows, TableLayout::read(target, false),
                                          options.copyRecordings);
        planned = plan.counted;
        TableWriter writer(target, TableLayout::kTable, plan.counted, result, options);
        writer.countWithoutWrite(plan.countedWithoutWrite());
        // Updates are written before inserts, all within the one transaction.
        writer.write<TableLayout>(plan.updates, WriteRows<Row>([&](const std::vector<Row>& rows) {
                                      TableLayout::update(target, rows, recordings);
                                  }));
        writer.write<TableLayout>(plan.inserts, WriteRows<Row>([&](const std::vector<Row>& rows) {
                                      TableLayout::insert(target, rows, recordings);
                                  }));
        // The tables counter and the rows report change only after commit. A commit that throws
        // leaves them as they were, and the catch counts the planned rows as failed instead.
        transaction.commit();
        ++result.tables;
        result.rows.add(writer.rows());
    } catch (const DatabaseError& error) {
        // The transaction is gone and with it every row of the table.
        result.failTable(TableLayout::kTable, error.message(), planned);
    }
}

} // namespace

// Every table in kTableOrder is visited, and without a confirm function none is skipped. Failures
// are caught per table inside copyTable, so one failed table does not stop the next.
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
