/*
 * Runs statements on a libpq connection behind the StatementCursor interface. run either sends a
 * text once with its parameters or, when kept, prepares it once per connection and runs the
 * prepared form. Prepared forms are cached by text under names tessaly_N. runAll prepares each
 * call and then sends them all in one pipeline. Parameters turns bound values into libpq's arrays,
 * and Cursor wraps a finished result, decoding each column from binary or text by its type. Errors
 * go through failure, which also marks the connection lost when the error code shows the session
 * ended.
 */
#include "storage/PostgresStatements.h"

#include "storage/DatabaseError.h"
#include "storage/StatementMarks.h"

#include <QtEndian>
#include <cstring>
#include <libpq-fe.h>
#include <optional>
#include <vector>

namespace tessaly {

namespace {

// Type numbers of the server's built-in types read here.
enum : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kVoid = 2278,
    // Oids at or above this value belong to types created in the database, and isText reads all of
    // them as UTF-8 text.
    kFirstUserType = 16384, // extension types such as citext, sent as text
};

// The values of one call as libpq takes them: texts (numbers as text) and
// byte arrays in binary.
struct Parameters {
    // values owns every converted byte array, so the pointers stay valid only as long as this
    // object lives, which must be until libpq has the call. A null entry keeps a null pointer,
    // length 0 and text format, and libpq sends that as SQL NULL.
    explicit Parameters(const QVariantList& params)
        : values(params.size()), pointers(params.size(), nullptr), lengths(params.size(), 0),
          formats(params.size(), 0)
    {
        for (qsizetype i = 0; i < params.size(); ++i) {
            const QVariant& value = params[i];
            if (isSqlNull(value))
                continue;
            if (value.typeId() == QMetaType::QByteArray) {
                values[i] = value.toByteArray();
                // Format 1 sends the bytes in binary, so they need no escaping.
                formats[i] = 1;
                // A zero-byte value still needs a pointer, or it is sent as NULL.
                pointers[i] = values[i].isNull() ? "" : values[i].constData();
            } else {
                // Every other value, numbers included, goes as UTF-8 text in text format, and the
                // server converts it to the parameter's type.
                values[i] = value.toString().toUtf8();
                // A text ends at its first NUL: refuse it rather than store it cut short.
                if (values[i].contains('\0'))
                    throw DatabaseError(QStringLiteral("invalid byte sequence for encoding \"UTF8\": 0x00"));
                pointers[i] = values[i].constData();
            }
            lengths[i] = int(values[i].size());
        }
    }
    std::vector<QByteArray> values;
    std::vector<const char*> pointers;
    std::vector<int> lengths;
    std::vector<int> formats;
};

} // namespace

// A whole answer, read row by row; columns in binary or, where the server
// sent text, parsed from it.
class PostgresStatements::Cursor final : public StatementCursor {
public:
    // The row count is fixed when the cursor is built, and row_ starts at -1; with two rows,
    // next() returns true twice and then false.
    explicit Cursor(Result result) : result_(std::move(result)), rows_(PQntuples(result_.get())) {}

    bool next() override { return ++row_ < rows_; }
    int columnCount() const override { return PQnfields(result_.get()); }
    QString columnName(int column) const override { return QString::fromUtf8(PQfname(result_.get(), column)); }
    bool isNull(int column) const override { return PQgetisnull(result_.get(), row_, column); }
    QString text(int column) const override
    {
        if (isNull(column))
            return {};
        const Oid type = PQftype(result_.get(), column);
        // bytes() first unescapes a bytea that arrived in text format, so text() always sees the
        // decoded bytes.
        if (type == kBytea)
            return QString::fromUtf8(bytes(column));
        // Binary numbers and bools are decoded by value() and then printed; a binary int4 of 42
        // gives "42".
        if (binary(column) && (isNumber(type) || type == kBool))
            return value(column).toString();
        // Text-format columns, and the binary forms of text types, are already UTF-8.
        return QString::fromUtf8(data(column), length(column));
    }
    // A NULL value reads as 0.
    qint64 integer(int column) const override { return isNull(column) ? 0 : value(column).toLongLong(); }
    QByteArray bytes(int column) const override
    {
        if (isNull(column))
            return {};
        // In text format a bytea arrives escaped. PQunescapeBytea decodes it into memory that
        // libpq allocates, and that memory is freed as soon as it has been copied.
        if (PQftype(result_.get(), column) == kBytea && !binary(column)) {
            std::size_t size = 0;
            unsigned char* raw = PQunescapeBytea(reinterpret_cast<const unsigned char*>(data(column)), &size);
            const QByteArray unescaped(reinterpret_cast<const char*>(raw), qsizetype(size));
            PQfreemem(raw);
            return unescaped;
        }
        return QByteArray(data(column), length(column));
    }
    QVariant value(int column) const override
    {
        if (isNull(column))
            return {};
        const Oid type = PQftype(result_.get(), column);
        if (type == kBytea)
            return bytes(column);
        // Unprepared statements ask for text results, so their columns are parsed by type in
        // textValue.
        if (!binary(column))
            return textValue(type, QByteArray::fromRawData(data(column), length(column)));
        const char* at = data(column);
        // Binary values arrive big-endian; int4 bytes 00 00 01 00 read as 256.
        switch (type) {
        case kBool:
            return *at != 0;
        case kInt2:
            return int(qFromBigEndian<qint16>(at));
        case kInt4:
            return int(qFromBigEndian<qint32>(at));
        case kOid:
            return uint(qFromBigEndian<quint32>(at));
        case kInt8:
            return qlonglong(qFromBigEndian<qint64>(at));
        // memcpy reinterprets the integer bits as a float without breaking aliasing rules, and a
        // float4 is widened to double.
        case kFloat4: {
            const quint32 bits = qFromBigEndian<quint32>(at);
            float number;
            std::memcpy(&number, &bits, sizeof number);
            return double(number);
        }
        case kFloat8: {
            const quint64 bits = qFromBigEndian<quint64>(at);
            double number;
            std::memcpy(&number, &bits, sizeof number);
            return number;
        }
        case kVoid:
            return {};
        // Binary forms of text and user types are their UTF-8 bytes.
        default:
            return QString::fromUtf8(at, length(column));
        }
    }
    // PQcmdTuples gives the count as text, which is empty for commands that report none;
    // toLongLong reads that as 0.
    qint64 rowsAffected() override { return QByteArray(PQcmdTuples(result_.get())).toLongLong(); }

    // Whether every column of an answer of these types reads from its binary form.
    static bool readableInBinary(const PGresult* description)
    {
        // A result's format is chosen for the whole call, so a single column of any other type,
        // such as a date, makes the prepared statement ask for text results for every column.
        for (int column = 0; column < PQnfields(description); ++column) {
            const Oid type = PQftype(description, column);
            if (!isNumber(type) && type != kBool && type != kBytea && type != kVoid && !isText(type))
                return false;
        }
        return true;
    }

private:
    static bool isNumber(Oid type)
    {
        return type == kInt2 || type == kInt4 || type == kInt8 || type == kOid || type == kFloat4 || type == kFloat8;
    }
    // Types whose binary form is their UTF-8 text.
    static bool isText(Oid type)
    {
        return type == 25 /* text */ || type == 1043 /* varchar */ || type == 1042 /* bpchar */
            || type == 19 /* name */ || type == 705 /* unknown */ || type >= kFirstUserType;
    }
    static QVariant textValue(Oid type, const QByteArray& text)
    {
        switch (type) {
        case kBool:
            // The server writes true as "t", and any other text reads as false.
            return text == "t";
        case kInt2:
        case kInt4:
            return text.toInt();
        case kOid:
            return text.toUInt();
        case kInt8:
            return text.toLongLong();
        case kFloat4:
        case kFloat8:
            return text.toDouble();
        case kVoid:
            return {};
        default:
            return QString::fromUtf8(text);
        }
    }
    bool binary(int column) const { return PQfformat(result_.get(), column) == 1; }
    const char* data(int column) const { return PQgetvalue(result_.get(), row_, column); }
    int length(int column) const { return PQgetlength(result_.get(), row_, column); }

    Result result_;
    int rows_;
    int row_ = -1;
};

// lost_ keeps a loss seen in an error code even while libpq still reports the connection as OK.
bool PostgresStatements::connectionLost() const { return lost_ || PQstatus(connection_.get()) == CONNECTION_BAD; }

QByteArray PostgresStatements::encryptedPassword(const QString& login, const QString& password)
{
    // The null algorithm lets libpq choose the hashing the server is set to use, which is why the
    // connection is passed in. A null result means libpq failed, and failure then reports the
    // connection's message.
    char* encrypted = PQencryptPasswordConn(connection_.get(), password.toUtf8().constData(),
                                            login.toUtf8().constData(), nullptr);
    if (!encrypted)
        throw failure(nullptr);
    const QByteArray result(encrypted);
    PQfreemem(encrypted);
    return result;
}

DatabaseError PostgresStatements::failure(const PGresult* result)
{
    // Builds the error without throwing it; callers throw. With no result, there is no SQLSTATE
    // and only the connection's message is left.
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    const QByteArray code = state ? QByteArray(state) : QByteArray();
    // Connection failures (class 08) and the server ending the session (57P01
    // to 57P03) lose the connection; libpq may notice only at the next call.
    if (PQstatus(connection_.get()) == CONNECTION_BAD || code.startsWith("08") || code.startsWith("57P"))
        lost_ = true;
    // SQLSTATE 42501 means insufficient privilege, and the error names the connected user instead
    // of repeating the server's text.
    if (code == "42501")
        return DatabaseError::permissionRefused(QString::fromUtf8(PQuser(connection_.get())));
    const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : "").trimmed();
    // An empty result message falls back to the connection's message, as happens when result is
    // null.
    return DatabaseError::fromMessage(message.isEmpty() ? QString::fromUtf8(PQerrorMessage(connection_.get())) : message);
}

PostgresStatements::Prepared PostgresStatements::prepare(const QString& sql)
{
    // The cache key is the text as given, before statementTextForServer rewrites it, and the
    // caller gets a copy of the cached entry.
    auto found = prepared_.find(sql);
    if (found != prepared_.end())
        return found->second;
    if (prepared_.size() >= kMostKeptStatements) {
        // No answer holds on to its prepared statement, so all can go at once.
        const Result dropped(PQexec(connection_.get(), "deallocate all"), &PQclear);
        prepared_.clear();
    }
    // nextName_ keeps counting after a deallocate, so a new name never clashes with an earlier one
    // on this connection.
    Prepared statement{"tessaly_" + QByteArray::number(++nextName_), false};
    const QByteArray text = statementTextForServer(sql).toUtf8();
    // Prepared and described in one round trip.
    const std::vector<Result> answers = pipelined(2, [&] {
        // Two answers are expected: one confirming the prepare and one describing the result
        // columns.
        return PQsendPrepare(connection_.get(), statement.name.constData(), text.constData(), 0, nullptr) == 1
            && PQsendDescribePrepared(connection_.get(), statement.name.constData()) == 1;
    });
    // The first answer only says it is prepared; the second describes its columns.
    statement.binary = Cursor::readableInBinary(answers[1].get());
    return prepared_.emplace(sql, std::move(statement)).first->second;
}

std::vector<PostgresStatements::Result> PostgresStatements::pipelined(std::size_t count,
                                                                     const std::function<bool()>& send)
{
    // count is the number of answers that send() queues; each answer is a result followed by a
    // null, and the pipeline ends with a sync result.
    if (PQenterPipelineMode(connection_.get()) != 1)
        throw failure(nullptr);
    if (!send() || PQpipelineSync(connection_.get()) != 1) {
        // The error is built while still in pipeline mode, and the mode is left before it is
        // thrown.
        const DatabaseError error = failure(nullptr);
        PQexitPipelineMode(connection_.get());
        throw error;
    }

    // Every answer is collected, up to the end of the pipeline, before the
    // first failure is thrown, so the connection is left ready for the next call.
    std::vector<Result> answers;
    std::optional<DatabaseError> firstFailure;
    for (std::size_t i = 0; i < count; ++i) {
        Result result(PQgetResult(connection_.get()), &PQclear);
        if (!result) {
            // The connection is gone: nothing more arrives.
            if (!firstFailure)
                firstFailure = failure(nullptr);
            break;
        }
        const ExecStatusType status = PQresultStatus(result.get());
        // Only the first bad status is kept, because results after a failed step in a pipeline
        // come back aborted and would hide the real cause.
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && !firstFailure)
            firstFailure = failure(result.get());
        answers.push_back(std::move(result));
        const Result end(PQgetResult(connection_.get()), &PQclear); // the null that ends each answer
    }
    if (!lost_) {
        // The rest is read off up to the sync marker so the pipeline is empty before its mode is
        // left; after a lost connection this is skipped.
        while (PGresult* rest = PQgetResult(connection_.get())) {
            const bool synced = PQresultStatus(rest) == PGRES_PIPELINE_SYNC;
            PQclear(rest);
            if (synced)
                break;
        }
    }
    PQexitPipelineMode(connection_.get());
    if (firstFailure)
        throw *firstFailure;
    return answers;
}

std::unique_ptr<StatementCursor> PostgresStatements::run(const QString& sql, const QVariantList& params, bool keep)
{
    // values must stay alive until the exec call returns, because libpq reads from its pointers.
    const Parameters values(params);
    PGresult* answer = nullptr;
    // keep uses a cached prepared statement with binary results where every column allows them;
    // otherwise the text is sent once, the server infers the parameter types, and results come
    // back as text.
    if (keep) {
        const Prepared statement = prepare(sql);
        answer = PQexecPrepared(connection_.get(), statement.name.constData(), int(params.size()), values.pointers.data(),
                                values.lengths.data(), values.formats.data(), statement.binary ? 1 : 0);
    } else {
        const QByteArray text = statementTextForServer(sql).toUtf8();
        answer = PQexecParams(connection_.get(), text.constData(), int(params.size()), nullptr, values.pointers.data(),
                              values.lengths.data(), values.formats.data(), 0);
    }
    Result result(answer, &PQclear);
    // A null answer, from lack of memory or a lost connection, counts as a fatal error.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw failure(result.get());
    return std::make_unique<Cursor>(std::move(result));
}

std::vector<std::unique_ptr<StatementCursor>> PostgresStatements::runAll(const std::vector<StatementCall>& calls)
{
    // Prepared first, on its own, the first time a text runs on this connection.
    std::vector<Prepared> statements;
    statements.reserve(calls.size());
    // Any text not yet prepared costs its own prepare round trip here, before the calls' pipeline
    // starts.
    for (const StatementCall& call : calls)
        statements.push_back(prepare(call.sql));

    std::vector<Result> answers = pipelined(calls.size(), [&] {
        for (std::size_t i = 0; i < calls.size(); ++i) {
            const Parameters values(calls[i].params);
            if (PQsendQueryPrepared(connection_.get(), statements[i].name.constData(), int(calls[i].params.size()),
                                    values.pointers.data(), values.lengths.data(), values.formats.data(),
                                    statements[i].binary ? 1 : 0)
                != 1)
                return false;
        }
        return true;
    });
    std::vector<std::unique_ptr<StatementCursor>> cursors;
    cursors.reserve(answers.size());
    // There is one cursor per call, in the calls' order, because pipelined keeps the answers in
    // the order they were sent.
    for (Result& answer : answers)
        cursors.push_back(std::make_unique<Cursor>(std::move(answer)));
    return cursors;
}

} // namespace tessaly
