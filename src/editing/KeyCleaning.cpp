#include "editing/KeyCleaning.h"

#include "base/Text.h"

namespace tessaly {

QString cleanedKey(const QString& typed, qsizetype maxCharacters)
{
    QString text = typed;
    text.remove(QLatin1Char('\''));
    const qsizetype open = text.indexOf(QLatin1Char('['));
    if (open >= 0) {
        const qsizetype next = text.indexOf(QLatin1Char('['), open + 1);
        text = next < 0 ? text.mid(open + 1) : text.mid(open + 1, next - open - 1);
    }
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close >= 0)
        text = text.left(close);
    return leftCharacters(text, maxCharacters);
}

} // namespace tessaly
