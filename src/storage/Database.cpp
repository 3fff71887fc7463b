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

namespace tessaly {

namespace {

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

Database::Database(DatabaseKind kind, const QString& connectionName)
    : kind_(kind), connectionName_(connectionName) {}

Database::Database(Database&& other) noexcept
    : kind_(other.kind_), connectionName_(std::move(other.connectionName_)),
      statementCount_(other.statementCount_)
{
    other.connectionName_.clear();
}

Database& Database::operator=(Database&& other) noexcept
{
    if (this != &other) {
        release();
        kind_ = other.kind_;
        connectionName_ = std::move(other.connectionName_);
        statementCount_ = other.statementCount_;
        other.connectionName_.clear();
    }
    return *this;
}

Database::~Database() { release(); }

void Database::release()
{
    if (connectionName_.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName_);
    connectionName_.clear();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(connectionName_, false);
}

Database Database::openLocal(const QString& filePath)
{
    if (!QFileInfo(filePath).isFile())
        throw DatabaseError(QStringLiteral("找不到本地数据库文件 %1").arg(filePath));
    return createLocal(filePath);
}

Database Database::createLocal(const QString& filePath)
{
    Database database(DatabaseKind::Local, nextConnectionName());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), database.connectionName_);
    db.setDatabaseName(filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kLocalBusyWaitMs));
    if (!db.open())
        throw DatabaseError(errorText(db.lastError()));
    // SQLite opens any file lazily; reading the catalogue tells a database from other files.
    database.scalar(QStringLiteral("select count(*) from sqlite_master"));
    return database;
}

Database Database::openRemote(const RemoteSettings& settings, const QString& address)
{
    const std::optional<RemoteAddress> where = RemoteAddress::parse(address);
    if (!where)
        throw DatabaseError(QStringLiteral("the remote address %1 has no port from 1 to 65535").arg(address));
    Database database(DatabaseKind::Remote, nextConnectionName());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), database.connectionName_);
    db.setHostName(where->host);
    db.setPort(where->port);
    db.setDatabaseName(settings.database);
    db.setUserName(settings.user);
    db.setPassword(settings.password);
    db.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(qMax(1, settings.connectTimeoutSeconds)));
    if (!db.open())
        throw DatabaseError(errorText(db.lastError()));
    return database;
}

QSqlQuery Database::run(const QString& sql, const QVariantList& params, bool forwardOnly)
{
    QSqlDatabase db = handle();
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("database connection is closed"));
    QSqlQuery query(db);
    query.setForwardOnly(forwardOnly);
    ++statementCount_;
    // PostgreSQL cannot prepare schema statements, and a statement without
    // values gains nothing from preparing.
    if (params.isEmpty()) {
        if (!query.exec(sql))
            throw DatabaseError(errorText(query.lastError()));
        return query;
    }
    if (!query.prepare(sql))
        throw DatabaseError(errorText(query.lastError()));
    for (const QVariant& value : params)
        query.addBindValue(value);
    if (!query.exec())
        throw DatabaseError(errorText(query.lastError()));
    return query;
}

QVariant Database::scalar(const QString& sql, const QVariantList& params)
{
    QSqlQuery query = run(sql, params, true);
    if (!query.next())
        return {};
    return query.value(0);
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
    QSqlQuery query = run(sql, params, true);
    while (query.next())
        visit(query.record());
    if (query.lastError().isValid())
        throw DatabaseError(errorText(query.lastError()));
}

qint64 Database::insert(const QString& sql, const QVariantList& params)
{
    QSqlQuery query = run(sql, params, true);
    if (!query.next())
        throw DatabaseError(QStringLiteral("the new row's id was not returned"));
    return query.value(0).toLongLong();
}

int Database::execute(const QString& sql, const QVariantList& params)
{
    QSqlQuery query = run(sql, params, true);
    return query.numRowsAffected();
}

void Database::beginTransaction(bool lockForWriting)
{
    execute(lockForWriting && kind_ == DatabaseKind::Local ? sql::kBeginWriteTransaction : sql::kBeginTransaction);
}

void Database::commitTransaction()
{
    try {
        execute(sql::kCommitTransaction);
    } catch (const DatabaseError&) {
        // A commit that failed may leave the transaction open; nothing of it stays.
        rollbackTransaction();
        throw;
    }
}

void Database::rollbackTransaction() noexcept
{
    try {
        execute(sql::kRollbackTransaction);
    } catch (const DatabaseError&) {
        // The first error says what went wrong; a lost connection rolls back by itself.
    }
}

void Database::withKeyLocked(const QString& table, const QString& key, const std::function<void()>& work)
{
    ScopedTransaction transaction(*this, ScopedTransaction::Lock::Writing);
    if (kind_ == DatabaseKind::Remote)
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
    if (kind_ == DatabaseKind::Local)
        return execute(sql, params);
    QSqlDatabase db = handle();
    if (!db.isOpen())
        throw DatabaseError(QStringLiteral("database connection is closed"));
    ++statementCount_;
    return executeWithBinaryParameters(db.driver()->handle(), sql, params);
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
            run(trimmed, {}, true);
    }
}

} // namespace tessaly
