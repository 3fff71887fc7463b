#pragma once

// libpq with nothing in between: the baseline a benchmark sets the program's
// own storage beside.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct pg_conn;
struct pg_result;

namespace tessaly::bench {

class PgError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The answer of one statement, freed with it.
class PgResult {
public:
    explicit PgResult(pg_result* result) : result_(result) {}
    PgResult(PgResult&& other) noexcept;
    PgResult& operator=(PgResult&&) = delete;
    PgResult(const PgResult&) = delete;
    ~PgResult();

    int rows() const;
    int columns() const;
    bool isNull(int row, int column) const;
    // The value as sent: text, or the raw bytes of a binary result.
    std::string_view value(int row, int column) const;

private:
    pg_result* result_;
};

// One connection.
class PgConnection {
public:
    // A libpq connection string ("host=... port=... dbname=...").
    static PgConnection connect(const std::string& conninfo);

    // The throwaway server of scripts/with-postgres.sh (TESSALY_TEST_PG_HOST,
    // _PORT, _USER, _PASSWORD), as the tests find it.
    static bool testServerAvailable();
    static std::string testServerConninfo(const std::string& database);

    PgConnection(PgConnection&& other) noexcept;
    PgConnection& operator=(PgConnection&&) = delete;
    PgConnection(const PgConnection&) = delete;
    ~PgConnection();

    // Runs one or more statements (schema scripts, transactions); the answer of the last.
    PgResult exec(const std::string& sql);
    // Prepares `sql` once under `name`; each execPrepared is then one round trip.
    void prepare(const std::string& name, const std::string& sql);
    // Runs a prepared statement with text parameters; binary results when asked.
    PgResult execPrepared(const std::string& name, std::span<const std::string_view> params,
                          bool binaryResults = false);
    PgResult execPrepared(const std::string& name, std::initializer_list<std::string_view> params,
                          bool binaryResults = false)
    {
        return execPrepared(name, std::span<const std::string_view>(params.begin(), params.size()), binaryResults);
    }
    // An identifier quoted for statement text.
    std::string quotedIdentifier(std::string_view name) const;

    pg_conn* handle() const { return connection_; }

private:
    explicit PgConnection(pg_conn* connection) : connection_(connection) {}
    PgResult checked(pg_result* result) const;

    pg_conn* connection_;
};

// Rows sent with COPY ... FROM STDIN in the binary format: no text escaping of
// recordings, one stream for a whole table.
class PgCopyIn {
public:
    // Starts "COPY table (columns) FROM STDIN (FORMAT binary)".
    PgCopyIn(PgConnection& connection, const std::string& table, const std::vector<std::string>& columns);
    PgCopyIn(const PgCopyIn&) = delete;
    PgCopyIn& operator=(const PgCopyIn&) = delete;

    // Each row gives one value per column, in the order named.
    PgCopyIn& beginRow();
    PgCopyIn& text(std::string_view value); // text, citext
    PgCopyIn& bytes(std::span<const std::byte> value); // bytea
    PgCopyIn& int16(std::int16_t value); // smallint
    PgCopyIn& int64(std::int64_t value); // bigint
    PgCopyIn& null();
    // Ends the stream; throws when the server refused a row.
    void finish();

private:
    void field(const void* data, std::int32_t length);
    void flushIfFull();

    PgConnection& connection_;
    std::int16_t columns_;
    std::string buffer_;
};

// Runs a "COPY ... TO STDOUT" statement and hands each chunk of its stream to
// `visit` (one row per chunk, as libpq delivers them).
void pgCopyOut(PgConnection& connection, const std::string& sql,
               const std::function<void(std::string_view chunk)>& visit);

} // namespace tessaly::bench
