/*
 * Database is a movable handle on a shared Connection, which holds the connect function, the
 * current StatementRunner, a statement counter, a transaction flag and a cache of schema names.
 * Every statement goes through statementsFor, which reopens a lost connection only outside a
 * transaction and counts statements. Reads wrap their work in onceMoreIfLost, so a lost connection
 * is tried once more as long as no row has yet reached the caller. Transactions are run as
 * statements, with inTransaction tracked by hand, and withKeyLocked and findOrInsert build
 * key-locked writes on them through ScopedTransaction.
 */
#include "storage/Database.h"

#include "base/Text.h"

#include "storage/NativeConnection.h"
#include "storage/PostgresStatements.h"
#include "storage/ScopedTransaction.h"
#include "storage/SqliteStatements.h"
#include "storage/Statements.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <utility>

namespace tessaly {

// One connection and its prepared statements, which own its handle.
struct Database::Connection {
    DatabaseKind kind = DatabaseKind::Local;
    // Kept so that reopen() can build the same kind of connection again.
    std::function<std::unique_ptr<StatementRunner>()> connect;
    std::unique_ptr<StatementRunner> statements;
    // Raised before the statements run, so a failed statement is counted too.
    qint64 statementCount = 0;
    bool inTransaction = false;
    // Never cleared, not even by reopen(), since the program drops no table or index.
    QSet<QString> schemaSeen; // tables and indexes known to exist

    // Asked before every statement, so it asks the statements' own connection.
    bool lost() const { return !statements || statements->connectionLost(); }

    // Opens the connection again after it was lost; its statements go with the old one.
    void reopen()
    {
        // Resetting first destroys the old runner before connect() builds the new one, so the two
        // never exist at once.
        statements.reset();
        statements = connect();
    }
};

Database::Database(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
Database::Database(Database&& other) noexcept = default;
Database& Database::operator=(Database&& other) noexcept = default;
Database::~Database() = default;

// A moved-from handle has no connection_: it reports Local, lost, and a count of 0.
DatabaseKind Database::kind() const { return connection_ ? connection_->kind : DatabaseKind::Local; }
Database Database::share() const { return Database(connection_); }
bool Database::lost() const { return !connection_ || connection_->lost(); }
qint64 Database::statementCount() const { return connection_ ? connection_->statementCount : 0; }

Database Database::open(DatabaseKind kind, std::function<std::unique_ptr<StatementRunner>()> connect)
{
    auto connection = std::make_shared<Connection>();
    connection->kind = kind;
    connection->connect = std::move(connect);
    // The first connect runs here, so whatever it throws leaves no handle behind.
    connection->statements = connection->connect();
    return Database(std::move(connection));
}

Database Database::openLocal(const QString& filePath)
{
    if (!QFileInfo(filePath).isFile())
        throw DatabaseError(QStringLiteral("找不到本地数据库文件 %1").arg(filePath));
    return createLocal(filePath);
}

Database Database::createLocal(const QString& filePath, WhenBusy whenBusy)
{
    // A wait of 0 means a busy file fails at once.
    const int busyWaitMs = whenBusy == WhenBusy::Wait ? kLocalBusyWaitMs : 0;
    Database database = open(DatabaseKind::Local, [filePath, busyWaitMs] {
        return std::make_unique<SqliteStatements>(openFile(filePath, busyWaitMs));
    });
    // SQLite opens any file lazily; reading the catalogue tells a database from other files.
    database.scalar(sql::kCountCatalogue);
    return database;
}

Database Database::openRemote(const RemoteSettings& settings, const QString& address, CitextKeys citextKeys)
{
    const std::optional<RemoteAddress> where = RemoteAddress::parse(address);
    if (!where)
        throw DatabaseError(QStringLiteral("the remote address %1 has no port from 1 to 65535").arg(address));
    settings.checkSslMode();
    // libpq takes a timeout of 0 as none at all.
    const ServerLogin login{where->host,          where->port,      settings.database,
                            settings.user,        settings.password, qMax(1, settings.connectTimeoutSeconds),
                            settings.sslMode,     settings.sslRootCert};
    Database database = open(DatabaseKind::Remote,
                             [login] { return std::make_unique<PostgresStatements>(connectToServer(login)); });
    // Its statements would find É1 and é1 as one key there. Asked once per
    // connection, unprepared: one round trip.
    if (citextKeys == CitextKeys::Refused) {
        // Run with keep false, so this one-off statement is not kept prepared.
        const std::unique_ptr<StatementCursor> citext = database.run(sql::kCountCitextKeyColumns, {}, false);
        if (citext->next() && citext->integer(0) > 0)
            throw ServerUpgradeNeeded();
    }
    return database;
}

StatementRunner& Database::statementsFor(qint64 count)
{
    if (!connection_)
        throw DatabaseError(QStringLiteral("database connection is closed"));
    Connection& connection = *connection_;
    // Inside a transaction a lost connection is not reopened, so the statement fails on it instead
    // of running on a new connection without the transaction's earlier work.
    if (!connection.inTransaction && connection.lost())
        connection.reopen();
    connection.statementCount += count;
    return *connection.statements;
}

std::unique_ptr<StatementCursor> Database::run(const QString& sql, const QVariantList& params, bool keep)
{
    return statementsFor(1).run(sql, params, keep);
}

void Database::onceMoreIfLost(const std::function<void(bool& handedOver)>& attempt)
{
    bool handedOver = false;
    try {
        attempt(handedOver);
    } catch (const DatabaseError&) {
        // Tried once more only when no row reached the caller, the handle is open, no transaction
        // is running and the connection now reports lost; any other failure, and any failure of
        // the second attempt, goes to the caller.
        if (handedOver || !connection_ || connection_->inTransaction || !connection_->lost())
            throw;
        // The next statement opens the connection again.
        attempt(handedOver);
    }
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    QVariant first;
    onceMoreIfLost([&](bool&) {
        const std::unique_ptr<StatementCursor> cursor = run(sql, params);
        if (cursor->next())
            first = cursor->value(0);
    });
    return first;
}

void Database::forEachRow(const QString& sql, const QVariantList& params,
                          const std::function<void(const StatementRow&)>& visit)
{
    onceMoreIfLost([&](bool& handedOver) {
        const std::unique_ptr<StatementCursor> cursor = run(sql, params);
        while (cursor->next()) {
            // Set before visit, so rows already handed over are never visited twice by a retry,
            // even when visit itself throws.
            handedOver = true;
            visit(*cursor);
        }
    });
}

qint64 Database::insert(const QString& sql, const QVariantList& params)
{
    // Unlike the reads, insert and execute run once, with no onceMoreIfLost.
    const std::unique_ptr<StatementCursor> cursor = run(sql, params);
    if (!cursor->next())
        throw DatabaseError(QStringLiteral("the new row's id was not returned"));
    return cursor->value(0).toLongLong();
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    return int(run(sql, params)->rowsAffected());
}

void Database::beginTransaction(bool lockForWriting)
{
    // Only a local write-locking begin uses kBeginWriteTransaction; for the server, lockForWriting
    // changes nothing here.
    execute(lockForWriting && kind() == DatabaseKind::Local ? sql::kBeginWriteTransaction : sql::kBeginTransaction);
    // Set only after the begin statement succeeded.
    connection_->inTransaction = true;
}

void Database::commitTransaction()
{
    try {
        execute(sql::kCommitTransaction);
        // Cleared only on success; after a failure, rollbackTransaction clears it.
        connection_->inTransaction = false;
    } catch (const DatabaseError&) {
        // A commit that failed may leave the transaction open; nothing of it stays.
        rollbackTransaction();
        throw;
    }
}

void Database::rollbackTransaction() noexcept
{
    if (!connection_)
        return;
    try {
        execute(sql::kRollbackTransaction);
    } catch (const DatabaseError&) {
        // The first error says what went wrong; a lost connection rolls back by itself.
    }
    // Cleared even when the rollback statement failed, so later statements may reopen a lost
    // connection.
    connection_->inTransaction = false;
}

void Database::withKeyLocked(const QString& table, const QString& key, const std::function<void()>& work)
{
    ScopedTransaction transaction(*this, ScopedTransaction::Lock::Writing);
    // On the local file this takes nothing; the write lock of the transaction's begin keeps other
    // writers out.
    lockKeys(table, {key});
    work();
    transaction.commit();
}

void Database::lockKeys(const QString& table, QStringList keys)
{
    if (kind() != DatabaseKind::Remote || keys.isEmpty())
        return;
    // Two values per key. libpq refuses a statement's parameter description
    // longer than 30,000 bytes (about 7,500 values), far below the server's
    // own limit of 65,535.
    constexpr qsizetype kKeysPerStatement = 3000;
    // Each key as the columns compare it, so that keys sharing a lock sort
    // together and all others sort the same way for every writer.
    for (QString& key : keys)
        key = asciiFolded(key);
    std::sort(keys.begin(), keys.end());
    for (qsizetype first = 0; first < keys.size(); first += kKeysPerStatement) {
        // For 7,000 keys the chunks hold 3,000, 3,000 and 1,000 keys, so the statements bind
        // 6,000, 6,000 and 2,000 values.
        const qsizetype count = std::min(kKeysPerStatement, keys.size() - first);
        QVariantList values;
        for (qsizetype i = first; i < first + count; ++i)
            values << table << keys[i];
        // scalar only runs the statement; its answer is ignored.
        scalar(sql::withRows(sql::kLockKeys, sql::kLockKeyRow, count), values);
    }
}

void Database::lockTable(const QString& table)
{
    if (kind() == DatabaseKind::Remote)
        scalar(sql::kLockTable, {table});
}

Database::FoundOrInserted Database::findOrInsert(const QString& table, const QString& key, const QString& findSql,
                                                 const QVariantList& findParams, const QString& insertSql,
                                                 const QVariantList& insertParams,
                                                 const std::function<void(qint64 id)>& whenFound)
{
    FoundOrInserted result;
    withKeyLocked(table, key, [&] {
        // A null result means either no row or a NULL first column; both lead to an insert.
        const QVariant found = scalar(findSql, findParams);
        if (found.isNull()) {
            // whenFound does not run for a row just added.
            result = {insert(insertSql, insertParams), true};
            return;
        }
        result = {found.toLongLong(), false};
        if (whenFound)
            whenFound(result.id);
    });
    return result;
}

void Database::readBatch(const std::vector<BatchRead>& reads)
{
    std::vector<StatementCall> calls;
    calls.reserve(reads.size());
    for (const BatchRead& read : reads)
        calls.push_back({read.sql, read.params});
    const auto readAll = [&] {
        onceMoreIfLost([&](bool& handedOver) {
            // The whole batch counts as calls.size() statements.
            const auto cursors = statementsFor(qint64(calls.size())).runAll(calls);
            for (std::size_t i = 0; i < reads.size(); ++i) {
                while (cursors[i]->next()) {
                    handedOver = true;
                    reads[i].visit(*cursors[i]);
                }
            }
        });
    };
    // On the server the batch is already one round trip, and inside an open transaction the reads
    // join it. With no connection_, statementsFor throws.
    if (kind() == DatabaseKind::Remote || !connection_ || connection_->inTransaction) {
        readAll();
        return;
    }
    ScopedTransaction transaction(*this);
    readAll();
    transaction.commit();
}

bool Database::hasSchemaObject(const QString& name, const QString& localStatement, const QString& serverStatement)
{
    // A cached name costs no statement. A missing object is not cached, so it is asked about again
    // each time.
    if (connection_->schemaSeen.contains(name))
        return true;
    if (scalar(kind() == DatabaseKind::Local ? localStatement : serverStatement, {name}).toLongLong() == 0)
        return false;
    connection_->schemaSeen.insert(name);
    return true;
}

bool Database::hasTable(const QString& table)
{
    return hasSchemaObject(table, sql::kLocalTableExists, sql::kServerTableExists);
}

bool Database::hasIndex(const QString& index)
{
    return hasSchemaObject(index, sql::kLocalIndexExists, sql::kServerIndexExists);
}

bool Database::mayIndex(const QString& table)
{
    // Always true on the local file, without running a statement.
    return kind() == DatabaseKind::Local || scalar(sql::kServerOwnsTable, {table}).toLongLong() != 0;
}

bool Database::mayCreateExtension()
{
    return kind() == DatabaseKind::Local || scalar(sql::kServerMayCreateExtension).toLongLong() != 0;
}

QByteArray Database::encryptedPassword(const QString& login, const QString& password)
{
    return statementsFor(1).encryptedPassword(login, password);
}

void Database::executeScript(const QString& script)
{
    // A ";" ends a statement only outside a $$-quoted body (a function's).
    QString statement;
    bool insideBody = false;
    const auto runStatement = [&] {
        const QString trimmed = statement.trimmed();
        if (!trimmed.isEmpty())
            run(trimmed, {}, false)->rowsAffected();
        statement.clear();
    };
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        // "--" lines are skipped only outside a body; inside one they stay part of the statement.
        if (!insideBody && line.trimmed().startsWith(QLatin1String("--")))
            continue;
        // An odd count of "$$" opens or closes a body. "as $$" opens one, and "$$ language
        // plpgsql;" closes it, then ends the statement at its ';'.
        if (line.count(QLatin1String("$$")) % 2 == 1)
            insideBody = !insideBody;
        if (!insideBody && line.trimmed().endsWith(QLatin1Char(';'))) {
            // The ';' is dropped; earlier lines of the statement were kept with their '\n'.
            statement += line.trimmed().chopped(1);
            runStatement();
        } else {
            statement += line + QLatin1Char('\n');
        }
    }
    // Runs a last statement that had no closing ';', or does nothing when only whitespace is left.
    runStatement();
}

} // namespace tessaly
