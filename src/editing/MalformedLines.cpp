/*
 * Turns a count of skipped lines and the line numbers kept into the report's one-line summary.
 */
#include "editing/MalformedLines.h"

#include <QStringList>

namespace tessaly {

QString MalformedLines::reportText() const { return malformedLinesText(count, first); }

QString malformedLinesText(qint64 count, const QList<int>& first)
{
    if (count == 0)
        return {};
    QStringList numbers;
    for (int line : first)
        numbers << QString::number(line);
    // With 12 skipped and ten kept, the list ends in ", ..."; with one kept, "line" stays
    // singular.
    return QStringLiteral(", %1 malformed lines skipped (%2 %3%4)")
        .arg(count)
        .arg(first.size() == 1 ? QStringLiteral("line") : QStringLiteral("lines"))
        .arg(numbers.join(QStringLiteral(", ")))
        .arg(count > first.size() ? QStringLiteral(", ...") : QString());
}

} // namespace tessaly
