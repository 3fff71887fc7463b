#pragma once

#include "storage/DatabaseError.h"
#include "storage/NativeConnection.h"
#include "storage/StatementCursor.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct pg_result;

namespace tessaly {

// Statements on an open server connection, through libpq: each statement is
// prepared once, so a call is one round trip; values go as text and byte
// arrays as raw bytes, and answers come back in binary, so recordings travel
// at their own size. The connection closes with this.
class PostgresStatements final : public StatementRunner {
public:
    explicit PostgresStatements(ServerHandle connection) : connection_(std::move(connection)) {}

    std::unique_ptr<StatementCursor> run(const QString& sql, const QVariantList& params, bool keep) override;
    // Sent together in libpq's pipeline mode: one round trip for all.
    std::vector<std::unique_ptr<StatementCursor>> runAll(const std::vector<StatementCall>& calls) override;
    // Lost when a failure said so, or libpq found the link broken.
    bool connectionLost() const override;
    // With the server's own password_encryption (SCRAM-SHA-256 on a current server).
    QByteArray encryptedPassword(const QString& login, const QString& password) override;

private:
    class Cursor;
    using Result = std::unique_ptr<pg_result, void (*)(pg_result*)>;
    struct Prepared {
        QByteArray name;
        bool binary = false; // answers come in binary (every column's type reads from it)
    };
    Prepared prepare(const QString& sql);
    // Sends what `send` queues (false: it could not) as one pipeline, one
    // round trip, and gives its `count` answers; throws the first failure
    // once the pipeline has ended.
    std::vector<Result> pipelined(std::size_t count, const std::function<bool()>& send);
    DatabaseError failure(const pg_result* result);

    ServerHandle connection_;
    std::unordered_map<QString, Prepared> prepared_;
    int nextName_ = 0;
    bool lost_ = false;
};

} // namespace tessaly
