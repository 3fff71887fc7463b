#pragma once

#include <QString>

namespace tessaly {

// The key typed into an editing window, cleaned as the save reads it: every
// apostrophe removed, the piece after the first "[" (up to the next "[") kept,
// then the piece before the first "]", then cut to its first `maxCharacters`
// characters (code points, so a character outside the BMP is never split).
// Empty when nothing is left.
QString cleanedKey(const QString& typed, qsizetype maxCharacters);

} // namespace tessaly
