/*
 * Builds LIKE patterns that match the typed text literally, by backslash-escaping backslash, % and
 * _ and then adding the % wildcards.
 */
#include "storage/LikePattern.h"

namespace tessaly {

namespace {
QString escaped(const QString& text)
{
    QString result;
    result.reserve(text.size());
    // For example "a_b%" becomes "a\_b\%", which likePrefixPattern turns into "a\_b\%%".
    for (const QChar ch : text) {
        if (ch == QLatin1Char('\\') || ch == QLatin1Char('%') || ch == QLatin1Char('_'))
            result += QLatin1Char('\\');
        result += ch;
    }
    return result;
}
} // namespace

QString likePrefixPattern(const QString& prefix) { return escaped(prefix) + QLatin1Char('%'); }

QString likeContainsPattern(const QString& part)
{
    return QLatin1Char('%') + escaped(part) + QLatin1Char('%');
}

} // namespace tessaly
