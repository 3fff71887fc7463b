/*
 * Wraps libpq in types that own their handles. PgConnection owns the pg_conn and sends plain and
 * prepared statements through checked, which turns any status other than command-OK or tuples-OK
 * into a PgError and otherwise hands the result to a PgResult that frees it. PgCopyIn and
 * pgCopyOut start COPY through startCopy instead, since checked would reject the COPY statuses.
 * PgCopyIn assembles the binary COPY stream in one string and sends it in pieces of about 1 MiB at
 * row starts; its finish must run before the connection takes another statement.
 */
#include "DirectPostgres.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>
#include <libpq-fe.h>
#include <utility>

namespace tessaly::bench {

namespace {

// Values go to the server in chunks of this size.
constexpr std::size_t kCopyChunk = 1 << 20;

std::string environment(const char* name, const char* fallback)
{
    // An empty variable counts as unset, so an empty password adds no password key.
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// A value for a connection string: quoted, with its quotes and backslashes escaped.
std::string conninfoValue(const std::string& value)
{
    // For example a'b becomes 'a\'b'; the quotes also keep a value containing spaces as one value.
    std::string quoted = "'";
    for (const char c : value) {
        if (c == '\'' || c == '\\')
            quoted += '\\';
        quoted += c;
    }
    return quoted + "'";
}

void startCopy(PgConnection& connection, const std::string& sql, ExecStatusType expected)
{
    pg_result* result = PQexec(connection.handle(), sql.c_str());
    // On success the status is the COPY state asked for; the result is freed before the caller
    // starts streaming.
    const bool started = PQresultStatus(result) == expected;
    const std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection.handle());
    PQclear(result);
    if (!started)
        throw PgError(message);
}

} // namespace

PgResult::PgResult(PgResult&& other) noexcept : result_(std::exchange(other.result_, nullptr)) {}

PgResult::~PgResult() { PQclear(result_); }

int PgResult::rows() const { return PQntuples(result_); }

int PgResult::columns() const { return PQnfields(result_); }

bool PgResult::isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

std::string_view PgResult::value(int row, int column) const
{
    return {PQgetvalue(result_, row, column), std::size_t(PQgetlength(result_, row, column))};
}

PgConnection PgConnection::connect(const std::string& conninfo)
{
    // PQconnectdb returns an object even when the connection fails, so it has to be finished
    // before throwing.
    pg_conn* connection = PQconnectdb(conninfo.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw PgError(message);
    }
    // Server notices ("skipping" and the like) are not results: keep them off the benchmark output.
    PQsetNoticeProcessor(connection, [](void*, const char*) {}, nullptr);
    return PgConnection(connection);
}

bool PgConnection::testServerAvailable()
{
    // Only the port decides availability; host and user fall back to defaults.
    const char* port = std::getenv("TESSALY_TEST_PG_PORT");
    return port && *port;
}

std::string PgConnection::testServerConninfo(const std::string& database)
{
    std::string conninfo = "host=" + conninfoValue(environment("TESSALY_TEST_PG_HOST", "127.0.0.1"))
                           + " port=" + conninfoValue(environment("TESSALY_TEST_PG_PORT", "5432"))
                           + " user=" + conninfoValue(environment("TESSALY_TEST_PG_USER", "postgres"))
                           + " dbname=" + conninfoValue(database);
    const std::string password = environment("TESSALY_TEST_PG_PASSWORD", "");
    if (!password.empty())
        conninfo += " password=" + conninfoValue(password);
    return conninfo;
}

PgConnection::PgConnection(PgConnection&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}

PgConnection::~PgConnection() { PQfinish(connection_); }

PgResult PgConnection::checked(pg_result* result) const
{
    const ExecStatusType status = PQresultStatus(result);
    // Every other status counts as a failure here, including the COPY states.
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(connection_);
        PQclear(result);
        throw PgError(message);
    }
    return PgResult(result);
}

PgResult PgConnection::exec(const std::string& sql) { return checked(PQexec(connection_, sql.c_str())); }

void PgConnection::prepare(const std::string& name, const std::string& sql)
{
    checked(PQprepare(connection_, name.c_str(), sql.c_str(), 0, nullptr));
}

PgResult PgConnection::execPrepared(const std::string& name, std::span<const std::string_view> params,
                                    bool binaryResults)
{
    // libpq wants terminated texts or lengths with binary formats; lengths
    // with text format are ignored, so the values are copied to terminate them.
    std::vector<std::string> values(params.begin(), params.end());
    std::vector<const char*> pointers;
    // Pointers are taken only after values is complete, so no reallocation can move the texts they
    // point at.
    pointers.reserve(values.size());
    for (const std::string& value : values)
        pointers.push_back(value.c_str());
    return checked(PQexecPrepared(connection_, name.c_str(), int(pointers.size()), pointers.data(), nullptr,
                                  nullptr, binaryResults ? 1 : 0));
}

std::string PgConnection::quotedIdentifier(std::string_view name) const
{
    // Returns the name in double quotes, with embedded quotes doubled, in memory that must go back
    // through PQfreemem.
    char* quoted = PQescapeIdentifier(connection_, name.data(), name.size());
    if (!quoted)
        throw PgError(PQerrorMessage(connection_));
    std::string result = quoted;
    PQfreemem(quoted);
    return result;
}

PgCopyIn::PgCopyIn(PgConnection& connection, const std::string& table, const std::vector<std::string>& columns)
    : connection_(connection), columns_(std::int16_t(columns.size()))
{
    std::string list;
    for (const std::string& column : columns)
        list += (list.empty() ? "" : ", ") + connection.quotedIdentifier(column);
    // Table and column names are quoted, so their letter case is kept as given.
    const std::string sql = "COPY " + connection.quotedIdentifier(table) + " (" + list + ") FROM STDIN (FORMAT binary)";
    startCopy(connection, sql, PGRES_COPY_IN);
    static constexpr char kSignature[] = "PGCOPY\n\377\r\n";
    // The 11 bytes include the literal's terminating zero byte, which is part of the signature.
    buffer_.append(kSignature, 11);
    buffer_.append(8, '\0'); // flags and header extension length
}

PgCopyIn& PgCopyIn::beginRow()
{
    // Flushing happens only at a row start, so the buffer can pass the chunk size by one whole
    // row, for example a 30000-byte recording; small tables send nothing until finish.
    flushIfFull();
    // Each row opens with the column count in network order, and the caller must then supply
    // exactly that many fields.
    const std::uint16_t count = htons(std::uint16_t(columns_));
    buffer_.append(reinterpret_cast<const char*>(&count), 2);
    return *this;
}

void PgCopyIn::field(const void* data, std::int32_t length)
{
    // A length of -1 marks NULL with no bytes following; 0 is an empty value, which is not NULL.
    const std::uint32_t networkLength = htonl(std::uint32_t(length));
    buffer_.append(reinterpret_cast<const char*>(&networkLength), 4);
    if (length > 0)
        buffer_.append(static_cast<const char*>(data), std::size_t(length));
}

PgCopyIn& PgCopyIn::text(std::string_view value)
{
    field(value.data(), std::int32_t(value.size()));
    return *this;
}

PgCopyIn& PgCopyIn::bytes(std::span<const std::byte> value)
{
    field(value.data(), std::int32_t(value.size()));
    return *this;
}

PgCopyIn& PgCopyIn::int16(std::int16_t value)
{
    const std::uint16_t network = htons(std::uint16_t(value));
    field(&network, 2);
    return *this;
}

PgCopyIn& PgCopyIn::int64(std::int64_t value)
{
    // Writes big-endian by hand, most significant byte first; 1 becomes seven zero bytes and then
    // 01.
    const std::uint64_t host = std::uint64_t(value);
    unsigned char network[8];
    for (int i = 0; i < 8; ++i)
        network[i] = static_cast<unsigned char>(host >> (56 - 8 * i));
    field(network, 8);
    return *this;
}

PgCopyIn& PgCopyIn::null()
{
    field(nullptr, -1);
    return *this;
}

void PgCopyIn::flushIfFull()
{
    if (buffer_.size() < kCopyChunk)
        return;
    if (PQputCopyData(connection_.handle(), buffer_.data(), int(buffer_.size())) != 1)
        throw PgError(PQerrorMessage(connection_.handle()));
    buffer_.clear();
}

void PgCopyIn::finish()
{
    // 0xFFFF is the field count -1 that ends a binary COPY; both bytes are equal, so byte order
    // does not matter.
    const std::uint16_t trailer = 0xFFFF;
    buffer_.append(reinterpret_cast<const char*>(&trailer), 2);
    if (PQputCopyData(connection_.handle(), buffer_.data(), int(buffer_.size())) != 1
        || PQputCopyEnd(connection_.handle(), nullptr) != 1)
        throw PgError(PQerrorMessage(connection_.handle()));
    buffer_.clear();
    std::string message;
    // Results are read until none is left, keeping the first error, because the connection takes
    // no new command before that.
    while (pg_result* result = PQgetResult(connection_.handle())) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && message.empty())
            message = PQresultErrorMessage(result);
        PQclear(result);
    }
    if (!message.empty())
        throw PgError(message);
}

void pgCopyOut(PgConnection& connection, const std::string& sql,
               const std::function<void(std::string_view chunk)>& visit)
{
    startCopy(connection, sql, PGRES_COPY_OUT);
    char* chunk = nullptr;
    int length = 0;
    // The read blocks (async 0) and returns -1 at the end of the stream or -2 on failure; each
    // chunk is freed after visit returns.
    while ((length = PQgetCopyData(connection.handle(), &chunk, 0)) > 0) {
        visit(std::string_view(chunk, std::size_t(length)));
        PQfreemem(chunk);
    }
    std::string message = length == -2 ? PQerrorMessage(connection.handle()) : "";
    while (pg_result* result = PQgetResult(connection.handle())) {
        if (PQresultStatus(result) != PGRES_COMMAND_OK && message.empty())
            message = PQresultErrorMessage(result);
        PQclear(result);
    }
    if (!message.empty())
        throw PgError(message);
}

} // namespace tessaly::bench
