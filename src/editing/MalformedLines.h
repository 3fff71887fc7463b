#pragma once

#include <QList>
#include <QString>

namespace tessaly {

// Lines of an imported file that could not be read, counted and the first few
// kept by number, so one bad line never costs the rest of a large file and
// the report still says where to look.
struct MalformedLines {
    static constexpr int kKept = 10;

    qint64 count = 0;
    QList<int> first; // line numbers from 1, the first kKept of them

    void add(int line)
    {
        ++count;
        if (first.size() < kKept)
            first << line;
    }
    // ", N malformed lines skipped (lines 3, 9, ...)"; empty when there are none.
    QString reportText() const;
};

// The same for a count and lines kept elsewhere.
QString malformedLinesText(qint64 count, const QList<int>& first);

} // namespace tessaly
