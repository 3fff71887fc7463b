#pragma once

#include "storage/DatabaseError.h"
#include "storage/NativeConnection.h"
#include "storage/StatementCursor.h"

#include <unordered_map>

struct sqlite3_stmt;

namespace tessaly {

// Statements on an open local file, through SQLite's own interface: texts and
// values travel as UTF-8 and each statement is prepared once. The file closes
// with this, after every statement here is finalized.
class SqliteStatements final : public StatementRunner {
public:
    explicit SqliteStatements(FileHandle file);
    ~SqliteStatements() override;
    SqliteStatements(const SqliteStatements&) = delete;
    SqliteStatements& operator=(const SqliteStatements&) = delete;

    std::unique_ptr<StatementCursor> run(const QString& sql, const QVariantList& params, bool keep) override;
    // One after another, each answer read as its cursor is stepped.
    std::vector<std::unique_ptr<StatementCursor>> runAll(const std::vector<StatementCall>& calls) override;
    bool connectionLost() const override { return false; }
    QByteArray encryptedPassword(const QString&, const QString&) override
    {
        throw DatabaseError(QStringLiteral("the local file has no logins"));
    }

private:
    struct Kept {
        sqlite3_stmt* statement = nullptr;
        bool busy = false;
    };
    class Cursor;
    sqlite3_stmt* prepare(const QString& sql, bool persistent);
    void dropIdle();

    FileHandle file_;
    std::unordered_map<QString, Kept> kept_;
};

} // namespace tessaly
