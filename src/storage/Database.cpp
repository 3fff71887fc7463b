#include "storage/Database.h"

#include "storage/BinaryParameters.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <atomic>
#include <libpq-fe.h>
#include <unordered_map>
#include <utility>

namespace tessaly {

namespace {

// Statements kept per connection; more are dropped when idle.
constexpr std::size_t kMostCachedStatements = 256;

QString nextConnectionName()
{
    static std::atomic<quint64> counter{0};
    return QStringLiteral("tessaly-%1").arg(++counter);
}

// How long a statement on the local file waits for another program's write to end.
constexpr int kLocalBusyWaitMs = 5000;

QString errorText(const QSqlError& error)
{
    // SQLITE_BUSY and SQLITE_LOCKED: Qt words these after the step that failed.
    if (error.nativeErrorCode() == QLatin1String("5") || error.nativeErrorCode() == QLatin1String("6"))
        return QStringLiteral("database is locked");
    QString text = error.text().trimmed();
    return text.isEmpty() ? QStringLiteral("unknown database error") : text;
}

} // namespace

// One connection and its prepared statements.
struct Database::Connection {
    struct Cached {
        std::unique_ptr<QSqlQuery> query;
        bool busy = false;
    };

    DatabaseKind kind = DatabaseKind::Local;
    QString name = nextConnectionName();
    std::unordered_map<QString, Cached> statements;
    qint64 statementCount = 0;
    bool inTransaction = false;
    bool broken = false; // the server said it ends the session, or the link failed

    ~Connection()
    {
        statements.clear(); // statements go before their connection
        {
            QSqlDatabase db = handle();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    QSqlDatabase handle() const { return QSqlDatabase::database(name, false); }

    bool lost() const
    {
        if (kind != DatabaseKind::Remote)
            return false;
        if (broken)
            return true;
        const QSqlDatabase db = handle();
        if (!db.isOpen())
            return true;
        const QVariant pointer = db.driver()->handle();
        PGconn* pg = pointer.isValid() ? *static_cast<PGconn* const*>(pointer.constData()) : nullptr;
        return pg == nullptr || PQstatus(pg) == CONNECTION_BAD;
    }

    // Opens the connection again after it was lost; its statements go with the old one.
    void reopen()
    {
        broken = false;
        statements.clear();
        QSqlDatabase db = handle();
        db.close();
        if (!db.open())
            throw DatabaseError(errorText(db.lastError()));
    }

    // The error of a failed statement. Connection failures (SQLSTATE class 08)
    // and the server shutting the session (57P01 to 57P03) mark the connection
    // lost at once: libpq notices only at the next statement.
    DatabaseError failure(const QSqlError& error)
    {
        const QString state = error.nativeErrorCode();
        if (kind == DatabaseKind::Remote && (state.startsWith(QLatin1String("08")) || state.startsWith(QLatin1String("57P"))))
            broken = true;
        return DatabaseError(errorText(error));
    }

    void dropIdleStatements()
    {
        std::erase_if(statements, [](const auto& entry) { return !entry.second.busy; });
    }

    void reopenIfLost()
    {
        if (!inTransaction && lost())
            reopen();
    }
};

// A statement in use: a cached one, or one of its own while the cached one is
// still being read (the same text run again from inside a visit). Resets the
// statement when done, so a read leaves no lock or open answer behind.
class Database::Lease {
public:
    Lease(Connection& connection, QSqlQuery* query, std::unique_ptr<QSqlQuery> own, Connection::Cached* cached)
        : connection_(connection), query_(query), own_(std::move(own)), cached_(cached) {}
    Lease(Lease&& other) noexcept
        : connection_(other.connection_), query_(std::exchange(other.query_, nullptr)), own_(std::move(other.own_)),
          cached_(std::exchange(other.cached_, nullptr)) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Lease& operator=(Lease&&) = delete;
    ~Lease()
    {
        if (query_)
            query_->finish();
        if (cached_)
            cached_->busy = false;
    }
    QSqlQuery& query() { return *query_; }

private:
    Connection& connection_;
    QSqlQuery* query_;
    std::unique_ptr<QSqlQuery> own_;
    Connection::Cached* cached_;
};

Database::Database(std::shared_ptr<Connection> connection) : connection_(std::move(connection)) {}
Database::Database(Database&& other) noexcept = default;
Database& Database::operator=(Database&& other) noexcept = default;
Database::~Database() = default;

DatabaseKind Database::kind() const { return connection_ ? connection_->kind : DatabaseKind::Local; }
Database Database::share() const { return Database(connection_); }
bool Database::lost() const { return !connection_ || connection_->lost(); }
qint64 Database::statementCount() const { return connection_ ? connection_->statementCount : 0; }

Database Database::open(DatabaseKind kind, const std::function<void(QSqlDatabase&)>& configure)
{
    auto connection = std::make_shared<Connection>();
    connection->kind = kind;
    QSqlDatabase db = QSqlDatabase::addDatabase(kind == DatabaseKind::Remote ? QStringLiteral("QPSQL")
                                                                              : QStringLiteral("QSQLITE"),
                                                connection->name);
    configure(db);
    if (!db.open())
        throw DatabaseError(errorText(db.lastError()));
    return Database(std::move(connection));
}

Database Database::openLocal(const QString& filePath)
{
    if (!QFileInfo(filePath).isFile())
        throw DatabaseError(QStringLiteral("找不到本地数据库文件 %1").arg(filePath));
    return createLocal(filePath);
}

Database Database::createLocal(const QString& filePath)
{
    Database database = open(DatabaseKind::Local, [&](QSqlDatabase& db) {
        db.setDatabaseName(filePath);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kLocalBusyWaitMs));
    });
    // SQLite opens any file lazily; reading the catalogue tells a database from other files.
    database.scalar(sql::kCountCatalogue);
    return database;
}

Database Database::openRemote(const RemoteSettings& settings, const QString& address)
{
    const std::optional<RemoteAddress> where = RemoteAddress::parse(address);
    if (!where)
        throw DatabaseError(QStringLiteral("the remote address %1 has no port from 1 to 65535").arg(address));
    return open(DatabaseKind::Remote, [&](QSqlDatabase& db) {
        db.setHostName(where->host);
        db.setPort(where->port);
        db.setDatabaseName(settings.database);
        db.setUserName(settings.user);
        db.setPassword(settings.password);
        db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, settings.connectTimeoutSeconds)));
    });
}

Database::Connection& Database::connectionForStatement()
{
    if (!connection_)
        throw DatabaseError(QStringLiteral("database connection is closed"));
    Connection& connection = *connection_;
    connection.reopenIfLost();
    if (!connection.handle().isOpen())
        throw DatabaseError(QStringLiteral("database connection is closed"));
    ++connection.statementCount;
    return connection;
}

Database::Lease Database::run(const QString& sql, const QVariantList& params, bool cacheable)
{
    Connection& connection = connectionForStatement();
    QSqlDatabase db = connection.handle();

    // PostgreSQL cannot prepare schema or transaction statements; they go as
    // they are, one round trip each.
    if (params.isEmpty() && (!cacheable || connection.kind == DatabaseKind::Remote)) {
        auto own = std::make_unique<QSqlQuery>(db);
        own->setForwardOnly(true);
        if (!own->exec(sql))
            throw connection.failure(own->lastError());
        QSqlQuery* query = own.get();
        return Lease(connection, query, std::move(own), nullptr);
    }

    Connection::Cached* cached = nullptr;
    std::unique_ptr<QSqlQuery> own;
    QSqlQuery* query = nullptr;
    auto found = connection.statements.find(sql);
    if (found != connection.statements.end() && !found->second.busy) {
        cached = &found->second;
        query = cached->query.get();
    } else {
        own = std::make_unique<QSqlQuery>(db);
        own->setForwardOnly(true);
        if (!own->prepare(sql))
            throw connection.failure(own->lastError());
        query = own.get();
        if (found == connection.statements.end()) {
            // Texts built per sentence would otherwise gather without end.
            if (connection.statements.size() >= kMostCachedStatements)
                connection.dropIdleStatements();
            cached = &connection.statements.emplace(sql, Connection::Cached{std::move(own), false}).first->second;
        }
    }
    if (cached)
        cached->busy = true;
    Lease lease(connection, query, std::move(own), cached);
    for (qsizetype i = 0; i < params.size(); ++i)
        query->bindValue(int(i), params[i]);
    if (!query->exec())
        throw connection.failure(query->lastError());
    return lease;
}

void Database::read(const QString& sql, const QVariantList& params, const std::function<void(const QSqlQuery&)>& visit)
{
    bool visited = false;
    try {
        Lease lease = run(sql, params);
        QSqlQuery& query = lease.query();
        while (query.next()) {
            visited = true;
            visit(query);
        }
        if (query.lastError().isValid())
            throw connection_->failure(query.lastError());
    } catch (const DatabaseError&) {
        // A read that found the connection lost, before any row, runs once more on a new one.
        if (visited || !connection_ || connection_->inTransaction || !connection_->lost())
            throw;
        connection_->reopen();
        Lease lease = run(sql, params);
        QSqlQuery& query = lease.query();
        while (query.next())
            visit(query);
        if (query.lastError().isValid())
            throw connection_->failure(query.lastError());
    }
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    QVariant first;
    bool found = false;
    read(sql, params, [&](const QSqlQuery& query) {
        if (!found)
            first = query.value(0);
        found = true;
    });
    return first;
}

std::vector<QSqlRecord> Database::rows(const QString& sql, const QVariantList& params)
{
    std::vector<QSqlRecord> result;
    forEach(sql, params, [&result](const QSqlRecord& record) { result.push_back(record); });
    return result;
}

void Database::forEach(const QString& sql, const QVariantList& params,
                       const std::function<void(const QSqlRecord&)>& visit)
{
    read(sql, params, [&visit](const QSqlQuery& query) { visit(query.record()); });
}

void Database::forEachRow(const QString& sql, const QVariantList& params,
                          const std::function<void(const StatementRow&)>& visit)
{
    read(sql, params, [&visit](const QSqlQuery& query) { visit(StatementRow(query)); });
}

qint64 Database::insert(const QString& sql, const QVariantList& params)
{
    Lease lease = run(sql, params);
    if (!lease.query().next()) {
        if (lease.query().lastError().isValid())
            throw connection_->failure(lease.query().lastError());
        throw DatabaseError(QStringLiteral("the new row's id was not returned"));
    }
    return lease.query().value(0).toLongLong();
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    Lease lease = run(sql, params);
    return lease.query().numRowsAffected();
}

void Database::beginTransaction(bool lockForWriting)
{
    execute(lockForWriting && kind() == DatabaseKind::Local ? sql::kBeginWriteTransaction : sql::kBeginTransaction);
    connection_->inTransaction = true;
}

void Database::commitTransaction()
{
    try {
        execute(sql::kCommitTransaction);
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
    connection_->inTransaction = false;
}

void Database::withKeyLocked(const QString& table, const QString& key, const std::function<void()>& work)
{
    ScopedTransaction transaction(*this, ScopedTransaction::Lock::Writing);
    if (kind() == DatabaseKind::Remote)
        scalar(sql::kLockKey, {table, key});
    work();
    transaction.commit();
}

Database::FoundOrInserted Database::findOrInsert(const QString& table, const QString& key, const QString& findSql,
                                                 const QVariantList& findParams, const QString& insertSql,
                                                 const QVariantList& insertParams,
                                                 const std::function<void(qint64 id)>& whenFound)
{
    FoundOrInserted result;
    withKeyLocked(table, key, [&] {
        const QVariant found = scalar(findSql, findParams);
        if (found.isNull()) {
            result = {insert(insertSql, insertParams), true};
            return;
        }
        result = {found.toLongLong(), false};
        if (whenFound)
            whenFound(result.id);
    });
    return result;
}

int Database::executeBulk(const QString& sql, const QVariantList& params)
{
    if (kind() == DatabaseKind::Local)
        return execute(sql, params);
    return executeWithBinaryParameters(connectionForStatement().handle().driver()->handle(), sql, params);
}

void Database::executeScript(const QString& script)
{
    QString withoutComments;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        if (!line.trimmed().startsWith(QLatin1String("--")))
            withoutComments += line + QLatin1Char('\n');
    }
    for (const QString& statement : withoutComments.split(QLatin1String(";\n"))) {
        const QString trimmed = statement.trimmed();
        if (!trimmed.isEmpty())
            run(trimmed, {}, false);
    }
}

} // namespace tessaly
