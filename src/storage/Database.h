#pragma once

#include "storage/DatabaseError.h"
#include "storage/RemoteSettings.h"
#include "storage/StatementCursor.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace tessaly {

enum class DatabaseKind { Local, Remote };

// What a statement on a local file does while another program holds the file:
// waits a few seconds for it (kLocalBusyWaitMs), or fails at once.
enum class WhenBusy { Wait, FailAtOnce };

// A row of an answer, its columns read by position: the cursor itself, seen
// only through its reading side.
using StatementRow = StatementCursor;

// A handle on one open connection to the local file or the remote database.
// Handles made by share() use the same connection, which closes with the last
// of them. Each statement text is prepared once per connection and reused.
// Connections and statements go through each database's own library (SQLite,
// libpq). Every statement takes its values as bound parameters; every failure
// throws DatabaseError with the database's message. A remote connection found
// lost is opened again before the next statement outside a transaction, and a
// read that failed because the connection was lost is run once more on the new one.
class Database {
public:
    // Opens an existing local database file; a missing file or one that is not
    // a database is an error.
    static Database openLocal(const QString& filePath);
    // Opens the local file, creating an empty one when it is missing.
    static Database createLocal(const QString& filePath, WhenBusy whenBusy = WhenBusy::Wait);
    // Whether a server whose key columns are still citext is refused on opening.
    enum class CitextKeys { Refused, Accepted };
    // Opens the remote database at "host,port" with the given login settings.
    // Unless `citextKeys` accepts it (only its upgrade does), a server whose
    // dictionary tables still have citext key columns is refused with
    // ServerUpgradeNeeded; one without the tables yet is not.
    static Database openRemote(const RemoteSettings& settings, const QString& address,
                               CitextKeys citextKeys = CitextKeys::Refused);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    DatabaseKind kind() const;
    // Another handle on this connection.
    Database share() const;
    // Whether the connection was lost (a remote server gone away); it is then
    // opened again before its next statement.
    bool lost() const;

    // First column of the first row; a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Walks a read-only query row by row, reading columns by position (the
    // server sends its answer whole).
    void forEachRow(const QString& sql, const QVariantList& params,
                    const std::function<void(const StatementRow&)>& visit);
    // Runs an INSERT ... RETURNING id and gives the new row's id.
    qint64 insert(const QString& sql, const QVariantList& params);
    // Runs an UPDATE or DELETE and gives the number of rows it touched.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs `work` in one write transaction that holds the lock of `key` in
    // `table` (ASCII letter case aside): no other connection of this program can take
    // the same lock until it ends, so a lookup and the write that depends on it
    // cannot interleave with another's. Commits when `work` returns, rolls back
    // and rethrows when it throws. Not to be called inside another transaction.
    void withKeyLocked(const QString& table, const QString& key, const std::function<void()>& work);

    // Inside a write transaction, takes the locks withKeyLocked() takes for
    // each of `keys` in `table` (in one order, so two such writers never wait
    // on each other), in one statement per few thousand keys. On the local
    // file the transaction's write lock already keeps other writers out.
    void lockKeys(const QString& table, QStringList keys);
    // Inside a write transaction, holds the whole of `table` against this
    // program's other writers until the transaction ends: every key lock
    // takes the table's lock shared first. Nothing to take on the local file.
    void lockTable(const QString& table);

    struct FoundOrInserted {
        qint64 id = 0;
        bool inserted = false;
    };
    // Finds the row of `table` with `key`: the id that `findSql` (first column
    // of its first row) gives for `findParams`; with no such row, adds one with
    // `insertSql` (INSERT ... RETURNING id) and `insertParams`. `whenFound`
    // runs on a found row's id before the lock is released. Two callers with
    // the same table and key never both add a row.
    FoundOrInserted findOrInsert(const QString& table, const QString& key, const QString& findSql,
                                 const QVariantList& findParams, const QString& insertSql,
                                 const QVariantList& insertParams,
                                 const std::function<void(qint64 id)>& whenFound = {});

    // One read of a batch: its statement, its values and what takes its rows.
    struct BatchRead {
        QString sql;
        QVariantList params;
        std::function<void(const StatementRow&)> visit;
    };
    // Reads whose values do not depend on one another's answers. On the local
    // file they share one read transaction, so they see one state of the file
    // and take its lock once; on the server they go in one round trip. The
    // rows of each go to its visit, one read after the other.
    void readBatch(const std::vector<BatchRead>& reads);

    // Whether the table exists. A table once seen is taken to stay (the
    // program drops none), so later asks cost no statement.
    bool hasTable(const QString& table);
    // The same for an index.
    bool hasIndex(const QString& index);

    // Whether this login may create and drop the indexes of `table`: its
    // owner (or a superuser) on the server; anyone on the local file.
    bool mayIndex(const QString& table);
    // Whether this login may add an extension to the server's database.
    bool mayCreateExtension();

    // What the server stores for a login's password (see StatementRunner).
    QByteArray encryptedPassword(const QString& login, const QString& password);

    // Runs statements separated by ";" at line ends (schema files), a $$-quoted
    // body (a function's) taken whole.
    void executeScript(const QString& script);

    // Transactions; use ScopedTransaction rather than these. Begin and commit
    // throw DatabaseError; a rollback that fails leaves the database to drop
    // the transaction with the connection. `lockForWriting` takes the local
    // file's write lock at once rather than at the first write.
    void beginTransaction(bool lockForWriting = false);
    void commitTransaction();
    void rollbackTransaction() noexcept;

    // Number of statements this connection has run (for the benchmarks).
    qint64 statementCount() const;

private:
    struct Connection;
    explicit Database(std::shared_ptr<Connection> connection);
    // Opens a connection with `connect`, which opens it again after it was lost.
    static Database open(DatabaseKind kind, std::function<std::unique_ptr<StatementRunner>()> connect);
    // The connection, open again if it was lost, counting the statements about to run.
    StatementRunner& statementsFor(qint64 count);
    std::unique_ptr<StatementCursor> run(const QString& sql, const QVariantList& params, bool keep = true);
    // Runs `attempt` and, when it failed before handing over a row because the
    // connection was lost, once more on a new one (never inside a transaction).
    void onceMoreIfLost(const std::function<void(bool& handedOver)>& attempt);
    bool hasSchemaObject(const QString& name, const QString& localStatement, const QString& serverStatement);

    std::shared_ptr<Connection> connection_;
};

} // namespace tessaly
