#pragma once

#include "base/Text.h"

#include <QString>

namespace tessaly {

// Whether the text holds a character of the Han script, as Unicode assigns scripts.
inline bool containsHan(const QString& text)
{
    for (const char32_t c : text.toStdU32String())
        if (QChar::script(c) == QChar::Script_Han)
            return true;
    return false;
}

// Whether the text is exactly one character, of the Han script.
inline bool isHanCharacter(const QString& text) { return characterCount(text) == 1 && containsHan(text); }

} // namespace tessaly
