/*
 * Colours the readings written in brackets in a document, asking a caller-given function for each
 * colour; setColours highlights the whole document again at once.
 */
#include "widgets/ToneHighlighter.h"

#include <QRegularExpression>

namespace tessaly {

void ToneHighlighter::setColours(std::function<QColor(const QString& reading)> colourOf)
{
    colourOf_ = std::move(colourOf);
    rehighlight();
}

void ToneHighlighter::highlightBlock(const QString& text)
{
    if (!colourOf_)
        return;
    // Only capture 1, the letters and tone digit, is coloured, not the bracket; it is lowercased
    // before the lookup, so "[HANG4" asks for "hang4".
    static const QRegularExpression reading(QStringLiteral("\\[([A-Za-z]{1,9}[1-9])"));
    for (auto match = reading.globalMatch(text); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QColor colour = colourOf_(found.captured(1).toLower());
        if (colour.isValid())
            setFormat(int(found.capturedStart(1)), int(found.capturedLength(1)), colour);
    }
}

} // namespace tessaly
