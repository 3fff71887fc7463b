/*
 * Runs one parameterised statement straight through libpq, binding byte arrays in binary format
 * and every other non-null value as UTF-8 text. The "?" placeholders are renumbered into libpq's
 * "$n" form. For each parameter the four parallel arrays that PQexecParams takes are filled in.
 * The result is owned by a unique_ptr that frees it with PQclear on every path, throws included.
 * Any status other than command or tuples OK becomes DatabaseError with the server's message.
 */
#include "storage/BinaryParameters.h"

#include "storage/DatabaseError.h"

#include <libpq-fe.h>

#include <memory>
#include <vector>

namespace tessaly {

namespace {

// "?" becomes "$1", "$2", ...; the statements hold no "?" inside quotes.
QByteArray numbered(const QString& sql)
{
    QString result;
    // Each "?" grows to at least two characters: "select ?, ?" becomes "select $1, $2".
    result.reserve(sql.size() + sql.size() / 2);
    int number = 0;
    for (const QChar c : sql) {
        if (c == QLatin1Char('?'))
            result += QLatin1Char('$') + QString::number(++number);
        else
            result += c;
    }
    return result.toUtf8();
}

} // namespace

int executeWithBinaryParameters(const QVariant& handle, const QString& sql, const QVariantList& params)
{
    // An invalid QVariant and a stored null pointer both count as a closed connection.
    PGconn* connection = handle.isValid() ? *static_cast<PGconn* const*>(handle.data()) : nullptr;
    if (!connection)
        throw DatabaseError(QStringLiteral("database connection is closed"));
    // The bytes live in `values` until PQexecParams returns, since `pointers` point into them.
    std::vector<QByteArray> values(params.size());
    std::vector<const char*> pointers(params.size(), nullptr);
    std::vector<int> lengths(params.size(), 0);
    std::vector<int> formats(params.size(), 0);
    for (qsizetype i = 0; i < params.size(); ++i) {
        const QVariant& value = params[i];
        // A null value keeps its null pointer, which libpq sends as SQL NULL.
        if (value.isNull())
            continue;
        if (value.metaType().id() == QMetaType::QByteArray) {
            values[i] = value.toByteArray();
            formats[i] = 1;
            // A zero-byte recording still needs a pointer, or it is sent as NULL.
            pointers[i] = values[i].isNull() ? "" : values[i].constData();
        } else {
            values[i] = value.toString().toUtf8();
            // A text parameter ends at its first NUL: refuse it rather than store it cut short.
            if (values[i].contains('\0'))
                throw DatabaseError(QStringLiteral("invalid byte sequence for encoding \"UTF8\": 0x00"));
            pointers[i] = values[i].constData();
        }
        // libpq reads lengths only for binary parameters; text ones are read up to their NUL.
        lengths[i] = int(values[i].size());
    }
    // The final 0 asks for results in text format.
    const std::unique_ptr<PGresult, decltype(&PQclear)> result(
        PQexecParams(connection, numbered(sql).constData(), int(params.size()), nullptr, pointers.data(),
                     lengths.data(), formats.data(), 0),
        &PQclear);
    // A null result is taken as a fatal error, and its message then comes from the connection.
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        const QString message = QString::fromUtf8(result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection)).trimmed();
        throw DatabaseError(message.isEmpty() ? QStringLiteral("unknown database error") : message);
    }
    // PQcmdTuples gives an empty string for commands that report no count, which converts to 0.
    return QByteArray(PQcmdTuples(result.get())).toInt();
}

} // namespace tessaly
