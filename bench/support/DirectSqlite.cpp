/*
 * Wraps the SQLite C API in types that own their handles. SqliteFile opens or creates a database
 * and runs statement scripts. SqliteStatement holds one prepared statement: it is bound through
 * chained calls, run to completion, then reset with its bindings cleared, so each use must bind
 * all its parameters again. Any failing return code becomes a SqliteError with the database's
 * message.
 */
#include "DirectSqlite.h"

#include <sqlite3.h>
#include <utility>

namespace tessaly::bench {

SqliteStatement::SqliteStatement(sqlite3* database, std::string_view sql) : database_(database)
{
    // SQLITE_PREPARE_PERSISTENT tells SQLite the statement will be reused many times.
    check(sqlite3_prepare_v3(database, sql.data(), int(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement_, nullptr));
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : database_(other.database_), statement_(std::exchange(other.statement_, nullptr))
{
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(statement_); }

void SqliteStatement::check(int code) const
{
    if (code != SQLITE_OK)
        throw SqliteError(sqlite3_errmsg(database_));
}

SqliteStatement& SqliteStatement::bind(int index, std::string_view text)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's view may end right after the
    // bind.
    check(sqlite3_bind_text(statement_, index, text.data(), int(text.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bind(int index, std::int64_t value)
{
    check(sqlite3_bind_int64(statement_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::bindBlob(int index, std::span<const std::byte> bytes)
{
    check(sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::bindNull(int index)
{
    check(sqlite3_bind_null(statement_, index));
    return *this;
}

bool SqliteStatement::step()
{
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW)
        return true;
    if (code != SQLITE_DONE)
        throw SqliteError(sqlite3_errmsg(database_));
    return false;
}

void SqliteStatement::run()
{
    while (step()) {
    }
    // Resetting clears the bindings as well, so a parameter not bound on the next use becomes
    // NULL.
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

bool SqliteStatement::isNull(int column) const { return sqlite3_column_type(statement_, column) == SQLITE_NULL; }

std::int64_t SqliteStatement::integer(int column) const { return sqlite3_column_int64(statement_, column); }

std::string_view SqliteStatement::text(int column) const
{
    // The text is fetched before the byte count, as the count refers to the text conversion; a
    // NULL value gives a null pointer, which becomes an empty view.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    return {data ? data : "", std::size_t(sqlite3_column_bytes(statement_, column))};
}

std::span<const std::byte> SqliteStatement::blob(int column) const
{
    const auto* data = static_cast<const std::byte*>(sqlite3_column_blob(statement_, column));
    return {data, data ? std::size_t(sqlite3_column_bytes(statement_, column)) : 0};
}

int SqliteStatement::columnCount() const { return sqlite3_column_count(statement_); }

SqliteFile::SqliteFile(const std::string& path, int flags)
{
    // A failed open usually still allocates a handle, which must be closed; the handle is null
    // only when out of memory.
    if (sqlite3_open_v2(path.c_str(), &database_, flags, nullptr) != SQLITE_OK) {
        const std::string message = database_ ? sqlite3_errmsg(database_) : "out of memory";
        sqlite3_close(database_);
        throw SqliteError(path + ": " + message);
    }
}

SqliteFile SqliteFile::open(const std::string& path) { return SqliteFile(path, SQLITE_OPEN_READWRITE); }

SqliteFile SqliteFile::create(const std::string& path)
{
    return SqliteFile(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
}

SqliteFile::SqliteFile(SqliteFile&& other) noexcept : database_(std::exchange(other.database_, nullptr)) {}

// sqlite3_close_v2 delays the real close while prepared statements are still unfinalized.
SqliteFile::~SqliteFile() { sqlite3_close_v2(database_); }

void SqliteFile::exec(const std::string& sql)
{
    char* error = nullptr;
    // Runs every statement of the script; SQLite allocates the error text, which is freed with
    // sqlite3_free.
    if (sqlite3_exec(database_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(database_);
        sqlite3_free(error);
        throw SqliteError(message);
    }
}

} // namespace tessaly::bench
