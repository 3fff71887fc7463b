/*
 * Joins newest-first report lines into the pane text, each ended by kLineBreak; no lines give an
 * empty string.
 */
#include "maintenance/MaintenanceRows.h"

#include "base/Text.h"

namespace tessaly {

QString reportPaneText(const QStringList& newestFirst)
{
    QString text;
    for (const QString& line : newestFirst)
        text += line + kLineBreak;
    return text;
}

} // namespace tessaly
