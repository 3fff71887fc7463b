#include "editing/KeyCleaning.h"

#include "base/Text.h"

#include <algorithm>

namespace tessaly {

QString cleanedKey(const QString& typed, qsizetype maxCharacters)
{
    QString text = typed;
    text.remove(QLatin1Char('\''));
    keepAfter(text, QStringLiteral("["));
    keepBefore(text, QStringLiteral("]"));
    return leftCharacters(text, maxCharacters);
}

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

std::optional<QString> storableKey(const QString& written, qsizetype maxCharacters)
{
    if (hasControlCharacter(written))
        return std::nullopt;
    // One character more than allowed tells a key that is too long from one that fits.
    const QString key = cleanedKey(written, maxCharacters + 1);
    if (key.isEmpty() || characterCount(key) > maxCharacters)
        return std::nullopt;
    return key;
}

} // namespace tessaly
