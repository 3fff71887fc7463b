#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly {

// A text column as read: no value (NULL) is kept apart from the empty text.
using NullableText = std::optional<QString>;

// The columns of a zidian1 row that the maintenance jobs read.
struct EntryRow {
    qint64 id = 0;
    NullableText xin;
    NullableText pinyin;
    NullableText yi;
    NullableText li;
    NullableText kx;
    NullableText gy;
};

// The columns of a zidian2 row that the maintenance jobs read.
struct ReadingRow {
    qint64 id = 0;
    NullableText yin;
    NullableText xin;
};

// The right-hand pane's text for report lines held newest first: each line
// ends with CR LF.
QString reportPaneText(const QStringList& newestFirst);

} // namespace tessaly
