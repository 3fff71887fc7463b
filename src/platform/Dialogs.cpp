/*
 * Shortens a quoted text to 50 code points. Because it counts code points, it never splits a
 * surrogate pair.
 */
#include "platform/Dialogs.h"

#include <QList>

namespace tessaly {

QString quotedInQuestion(const QString& text)
{
    constexpr qsizetype kLongestQuote = 50;
    const QList<uint> codePoints = text.toUcs4();
    // A text of exactly 50 code points is returned unchanged. One of 51 code points becomes its
    // first 50 plus "…".
    if (codePoints.size() <= kLongestQuote)
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(codePoints.constData()), kLongestQuote)
           + QStringLiteral("…");
}

} // namespace tessaly
