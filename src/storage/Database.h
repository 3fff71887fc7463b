#pragma once

#include "storage/DatabaseError.h"
#include "storage/RemoteSettings.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

namespace tessaly {

enum class DatabaseKind { Local, Remote };

// One open connection to the local file or the remote database, living for one
// command. Every statement takes its values as bound parameters; every failure
// throws DatabaseError with the database's message.
class Database {
public:
    // Opens an existing local database file; a missing file or one that is not
    // a database is an error.
    static Database openLocal(const QString& filePath);
    // Opens the local file, creating an empty one when it is missing.
    static Database createLocal(const QString& filePath);
    // Opens the remote database at "host,port" with the given login settings.
    static Database openRemote(const RemoteSettings& settings, const QString& address);

    Database(Database&& other) noexcept;
    Database& operator=(Database&& other) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database();

    DatabaseKind kind() const { return kind_; }

    // First column of the first row; a null QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});
    // Every row of a read-only query.
    std::vector<QSqlRecord> rows(const QString& sql, const QVariantList& params = {});
    // Walks a read-only query row by row without holding all rows in memory.
    void forEach(const QString& sql, const QVariantList& params,
                 const std::function<void(const QSqlRecord&)>& visit);
    // Runs an INSERT ... RETURNING id and gives the new row's id.
    qint64 insert(const QString& sql, const QVariantList& params);
    // Runs an UPDATE or DELETE and gives the number of rows it touched.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs statements separated by ";" at line ends (schema files).
    void executeScript(const QString& script);

    // Transactions; use ScopedTransaction rather than these. Begin and commit
    // throw DatabaseError; a rollback that fails leaves the database to drop
    // the transaction with the connection.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction() noexcept;

    // Number of statements this connection has run (for the benchmarks).
    qint64 statementCount() const { return statementCount_; }

private:
    Database(DatabaseKind kind, const QString& connectionName);
    QSqlDatabase handle() const;
    class QSqlQuery run(const QString& sql, const QVariantList& params, bool forwardOnly);
    void release();

    DatabaseKind kind_ = DatabaseKind::Local;
    QString connectionName_;
    qint64 statementCount_ = 0;
};

} // namespace tessaly
