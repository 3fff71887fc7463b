/*
 * Short builders for the maintenance row types, plus gtest printers for them. With these, expected
 * tables read as one line per row, and failed comparisons show NULL apart from the empty string.
 */
#pragma once

#include "maintenance/MaintenanceRows.h"

#include <ostream>

namespace tessaly {

// nullptr stands for a NULL column.
inline NullableText text(const char16_t* value)
{
    return value ? NullableText(QString::fromUtf16(value)) : std::nullopt;
}

// Only id, character, reading and meaning vary. The other three columns always get fixed non-null
// texts. The meaning defaults to the empty string, not NULL.
inline EntryRow entry(qint64 id, const char16_t* xin, const char16_t* pinyin, const char16_t* yi = u"")
{
    return {id, text(xin), text(pinyin), text(yi), text(u"li"), text(u"kx"), text(u"gy")};
}

inline ReadingRow reading(qint64 id, const char16_t* yin, const char16_t* xin = nullptr)
{
    return {id, text(xin), text(yin), {}, {}};
}

inline void PrintTo(const NullableText& value, std::ostream* os)
{
    *os << (value ? "\"" + value->toStdString() + "\"" : std::string("NULL"));
}

inline void PrintTo(const EntryRow& row, std::ostream* os)
{
    *os << "{" << row.id << " ";
    PrintTo(row.character, os);
    *os << " ";
    PrintTo(row.reading, os);
    *os << " ";
    PrintTo(row.meaning, os);
    *os << "}";
}

inline void PrintTo(const ReadingRow& row, std::ostream* os)
{
    *os << "{" << row.id << " ";
    PrintTo(row.reading, os);
    *os << " ";
    PrintTo(row.characters, os);
    *os << "}";
}

} // namespace tessaly
