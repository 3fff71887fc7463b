/*
 * Rewrites brace-marked key comparisons for each backend: the local file's version drops the
 * braces, the server's version wraps each braced side in ascii_lower().
 */
#include "storage/KeyComparison.h"

namespace tessaly {

QString keyComparisonsForFile(const QString& sql)
{
    if (!sql.contains(QLatin1Char('{')))
        return sql;
    QString text = sql;
    return text.remove(QLatin1Char('{')).remove(QLatin1Char('}'));
}

QString keyComparisonsForServer(const QString& sql)
{
    if (!sql.contains(QLatin1Char('{')))
        return sql;
    QString text = sql;
    // For example "{xin}={?}" becomes "ascii_lower(xin)=ascii_lower(?)", while the local file's
    // version gives "xin=?".
    return text.replace(QLatin1Char('{'), QLatin1String("ascii_lower(")).replace(QLatin1Char('}'), QLatin1Char(')'));
}

} // namespace tessaly
