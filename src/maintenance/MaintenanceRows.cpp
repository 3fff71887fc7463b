#include "maintenance/MaintenanceRows.h"

namespace tessaly {

QString reportPaneText(const QStringList& newestFirst)
{
    QString text;
    for (const QString& line : newestFirst)
        text += line + QStringLiteral("\r\n");
    return text;
}

} // namespace tessaly
