#include "editing/KeyCleaning.h"

#include "base/Text.h"

namespace tessaly {

QString cleanedKey(const QString& typed, qsizetype maxCharacters)
{
    QString text = typed;
    text.remove(QLatin1Char('\''));
    keepAfter(text, QStringLiteral("["));
    keepBefore(text, QStringLiteral("]"));
    return leftCharacters(text, maxCharacters);
}

} // namespace tessaly
