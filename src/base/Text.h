#pragma once

#include <QString>

namespace tessaly {

// The line break the dictionary's texts and the program's messages use.
inline const QString kLineBreak = QStringLiteral("\r\n");

// The first `count` characters (code points) of `text`: a surrogate pair is one
// character and is never split; a lone surrogate counts as one.
inline QString firstCharacters(const QString& text, qsizetype count)
{
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count && end < text.size(); ++taken) {
        const bool pair = end + 1 < text.size() && text[end].isHighSurrogate() && text[end + 1].isLowSurrogate();
        end += pair ? 2 : 1;
    }
    return text.left(end);
}

} // namespace tessaly
