#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace tessaly {

// The answer of one statement as the database's own library gives it: rows one
// at a time, columns by position, without a Qt record per row. Dropping the
// cursor gives its prepared statement back for reuse.
class StatementCursor {
public:
    virtual ~StatementCursor() = default;

    // Moves to the next row; false after the last (throws DatabaseError).
    virtual bool next() = 0;
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual bool isNull(int column) const = 0;
    // Null as a null QString, an empty text as an empty one.
    virtual QString text(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    // Null as a null QByteArray, zero bytes as an empty one.
    virtual QByteArray bytes(int column) const = 0;
    // The column as the type the database gave it (null: an invalid QVariant).
    virtual QVariant value(int column) const = 0;
    // Rows an INSERT, UPDATE or DELETE touched, once it has run to its end.
    virtual qint64 rowsAffected() = 0;
};

// One statement to run and its values ("?" for each).
struct StatementCall {
    QString sql;
    QVariantList params;
};

// Statements kept per connection: texts built per sentence or batch size
// would otherwise gather without end, so past this many the idle ones go.
inline constexpr std::size_t kMostKeptStatements = 256;

// The statements of one open connection, each prepared once and kept.
class StatementRunner {
public:
    virtual ~StatementRunner() = default;
    // Runs `sql` ("?" for each value); `keep` keeps its prepared form for the
    // next call. Throws DatabaseError.
    virtual std::unique_ptr<StatementCursor> run(const QString& sql, const QVariantList& params, bool keep) = 0;
    // Runs statements whose values do not depend on one another's answers,
    // each kept; the cursors answer them in order. Throws the first failure.
    virtual std::vector<std::unique_ptr<StatementCursor>> runAll(const std::vector<StatementCall>& calls) = 0;
    // Whether the connection itself is gone (a remote server went away).
    virtual bool connectionLost() const = 0;
    // What the server stores for `password` of the login `login`, hashed on
    // this side so that the password itself never travels in a statement.
    // Throws DatabaseError where there is no server.
    virtual QByteArray encryptedPassword(const QString& login, const QString& password) = 0;
};

// A bound value that stands for NULL: an empty variant, or a null text or
// byte array inside one.
inline bool isSqlNull(const QVariant& value)
{
    if (value.isNull())
        return true;
    switch (value.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString*>(value.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(value.constData())->isNull();
    default:
        return false;
    }
}

// A text column as an optional: nothing for NULL, and the empty text kept
// as the empty text (a null QString would be bound back as NULL).
inline std::optional<QString> optionalText(const StatementCursor& row, int column)
{
    if (row.isNull(column))
        return std::nullopt;
    const QString text = row.text(column);
    return text.isNull() ? QStringLiteral("") : text;
}

// A text bound as it is, NULL when there is none.
inline QVariant boundText(const std::optional<QString>& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<QString>());
}

} // namespace tessaly
