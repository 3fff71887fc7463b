#include "editing/KeyCleaning.h"

#include "base/Text.h"
#include "editing/EditRefused.h"

#include <algorithm>

namespace tessaly {

namespace {

bool hasControlCharacter(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

bool isBlank(const QString& text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

} // namespace

QString cleanedKey(const QString& typed, qsizetype maxCharacters)
{
    QString text = typed;
    text.remove(QLatin1Char('\''));
    keepAfter(text, QStringLiteral("["));
    keepBefore(text, QStringLiteral("]"));
    return leftCharacters(text, maxCharacters);
}

bool isWritableKey(const QString& key) { return !isBlank(key) && !hasControlCharacter(key); }

void requireWritableKey(const QString& key, const QString& what)
{
    if (hasControlCharacter(key))
        throw EditRefused(QStringLiteral("%1含有控制字符（如制表符、换行），没有保存").arg(what));
    if (isBlank(key))
        throw EditRefused(QStringLiteral("%1不能是空白，没有保存").arg(what));
}

std::optional<QString> storableKey(const QString& written, qsizetype maxCharacters)
{
    // A control character is refused even where cleaning would cut it off.
    if (hasControlCharacter(written))
        return std::nullopt;
    // One character more than allowed tells a key that is too long from one that fits.
    const QString key = cleanedKey(written, maxCharacters + 1);
    if (!isWritableKey(key) || characterCount(key) > maxCharacters)
        return std::nullopt;
    return key;
}

} // namespace tessaly
