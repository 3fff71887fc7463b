#pragma once

// The SQLite C API with nothing in between: the baseline a benchmark sets the
// program's own storage beside.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace tessaly::bench {

class SqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A prepared statement, reused: bind, step through the rows, reset.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* database, std::string_view sql);
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&&) = delete;
    SqliteStatement(const SqliteStatement&) = delete;
    ~SqliteStatement();

    // Parameters count from 1. Texts and blobs are copied by SQLite.
    SqliteStatement& bind(int index, std::string_view text);
    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bindBlob(int index, std::span<const std::byte> bytes);
    SqliteStatement& bindNull(int index);

    // The next row; false at the end.
    bool step();
    // Runs a statement that returns no rows, then resets it.
    void run();
    // Ready for the next call: rows dropped, bindings cleared.
    void reset();

    // Columns count from 0; valid until the next step or reset.
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    std::string_view text(int column) const;
    std::span<const std::byte> blob(int column) const;
    int columnCount() const;

private:
    void check(int code) const;

    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

// One connection to a database file.
class SqliteFile {
public:
    // Opens an existing file for reading and writing.
    static SqliteFile open(const std::string& path);
    // Opens the file, creating it when missing.
    static SqliteFile create(const std::string& path);

    SqliteFile(SqliteFile&& other) noexcept;
    SqliteFile& operator=(SqliteFile&&) = delete;
    SqliteFile(const SqliteFile&) = delete;
    ~SqliteFile();

    // Runs one or more statements separated by ";" (schema scripts, transactions).
    void exec(const std::string& sql);
    SqliteStatement prepare(std::string_view sql) { return SqliteStatement(database_, sql); }
    sqlite3* handle() const { return database_; }

private:
    SqliteFile(const std::string& path, int flags);

    sqlite3* database_ = nullptr;
};

} // namespace tessaly::bench
