#pragma once

#include "maintenance/MaintenanceRows.h"

#include <ostream>

namespace tessaly {

// nullptr stands for a NULL column.
inline NullableText text(const char16_t* value)
{
    return value ? NullableText(QString::fromUtf16(value)) : std::nullopt;
}

inline EntryRow entry(qint64 id, const char16_t* xin, const char16_t* pinyin, const char16_t* yi = u"")
{
    return {id, text(xin), text(pinyin), text(yi), text(u"li"), text(u"kx"), text(u"gy")};
}

inline ReadingRow reading(qint64 id, const char16_t* yin, const char16_t* xin = nullptr)
{
    return {id, text(yin), text(xin)};
}

inline void PrintTo(const NullableText& value, std::ostream* os)
{
    *os << (value ? "\"" + value->toStdString() + "\"" : std::string("NULL"));
}

inline bool operator==(const EntryRow& a, const EntryRow& b)
{
    return a.id == b.id && a.xin == b.xin && a.pinyin == b.pinyin && a.yi == b.yi && a.li == b.li
        && a.kx == b.kx && a.gy == b.gy;
}

inline bool operator==(const ReadingRow& a, const ReadingRow& b)
{
    return a.id == b.id && a.yin == b.yin && a.xin == b.xin;
}

inline void PrintTo(const EntryRow& row, std::ostream* os)
{
    *os << "{" << row.id << " ";
    PrintTo(row.xin, os);
    *os << " ";
    PrintTo(row.pinyin, os);
    *os << " ";
    PrintTo(row.yi, os);
    *os << "}";
}

inline void PrintTo(const ReadingRow& row, std::ostream* os)
{
    *os << "{" << row.id << " ";
    PrintTo(row.yin, os);
    *os << " ";
    PrintTo(row.xin, os);
    *os << "}";
}

} // namespace tessaly
