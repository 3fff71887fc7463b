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

// Whether a text may be written as a key (an entry's character, a reading, a
// phrase): not blank (empty or whitespace alone) and without a control
// character (U+0000 to U+001F, U+007F to U+009F, tab and line breaks among
// them), which no editing box takes from the keyboard. Every write of a key
// asks this one question: windows, the command line and imports alike.
bool isWritableKey(const QString& key);

// Throws EditRefused, naming the key as `what` (字形, 拼音, 词组), unless
// isWritableKey(key).
void requireWritableKey(const QString& key, const QString& what);

// A key written elsewhere (an imported file) as a window would store it:
// cleaned as cleanedKey cleans it, but refused (none) rather than cut when it
// is longer than `maxCharacters` once cleaned, and refused unless the written
// text and the key are writable keys.
std::optional<QString> storableKey(const QString& written, qsizetype maxCharacters);

} // namespace tessaly
