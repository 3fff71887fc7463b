#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// The key typed into an editing window, cleaned as the save reads it: every
// apostrophe removed, the piece after the first "[" (up to the next "[") kept,
// then the piece before the first "]", then cut to its first `maxCharacters`
// characters (code points, so a character outside the BMP is never split).
// Empty when nothing is left.
QString cleanedKey(const QString& typed, qsizetype maxCharacters);

// Whether a text holds a control character (U+0000 to U+001F, U+007F to
// U+009F), which no editing box takes from the keyboard.
bool hasControlCharacter(const QString& text);

// A key written elsewhere (an imported file) as a window would store it:
// cleaned as cleanedKey cleans it, but refused (none) rather than cut when it
// is longer than `maxCharacters` once cleaned, and refused when nothing is
// left or it holds a control character.
std::optional<QString> storableKey(const QString& written, qsizetype maxCharacters);

} // namespace tessaly
