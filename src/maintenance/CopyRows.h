#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace tessaly::sync {

// Column values as the copy moves them: nullopt is SQL NULL, kept apart from
// the empty text and the zero-byte recording.
using Text = std::optional<QString>;
using Bytes = std::optional<QByteArray>;
using SmallInt = std::optional<qint16>;

// One row of each dictionary table. `id` is the row's id on its own side;
// the copy never writes it.
struct Zidian1Row {
    qint64 id = 0;
    Text xin, pinyin, yi, li, kx, gy;
    SmallInt yx;
    bool operator==(const Zidian1Row&) const = default;
};

struct Zidian2Row {
    qint64 id = 0;
    Text xin, yin, intro;
    Bytes du;
    bool operator==(const Zidian2Row&) const = default;
};

struct Zidian3Row {
    qint64 id = 0;
    Text xin, ci, yin;
    bool operator==(const Zidian3Row&) const = default;
};

struct ConfigRow {
    qint64 id = 0;
    Text qinjin, ver;
    SmallInt slee;
    bool operator==(const ConfigRow&) const = default;
};

} // namespace tessaly::sync
