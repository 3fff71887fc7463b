#pragma once

#include "storage/StatementCursor.h"

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace tessaly {

// Column values as the tables hold them: nullopt is SQL NULL, kept apart from
// the empty text and the zero-byte recording.
using NullableText = std::optional<QString>;
using NullableBytes = std::optional<QByteArray>;
using NullableSmallInt = std::optional<qint16>;

inline NullableSmallInt optionalSmallInt(const StatementCursor& row, int column)
{
    return row.isNull(column) ? NullableSmallInt() : NullableSmallInt(qint16(row.integer(column)));
}

inline NullableBytes optionalBytes(const StatementCursor& row, int column)
{
    return row.isNull(column) ? NullableBytes() : NullableBytes(row.bytes(column));
}

inline QVariant boundSmallInt(const NullableSmallInt& value)
{
    return value ? QVariant(int(*value)) : QVariant(QMetaType(QMetaType::Int));
}

inline QVariant boundBytes(const NullableBytes& value)
{
    return value ? QVariant(*value) : QVariant(QMetaType(QMetaType::QByteArray));
}

} // namespace tessaly
