#pragma once

#include "base/Text.h"
#include "maintenance/MaintenanceRows.h"

namespace tessaly {

// Readings and characters compare as the dictionary's databases compare their
// text keys (asciiFolded): without regard to ASCII letter case, every other
// character as it is.
inline bool isAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
inline bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Key equality as a database's "=" decides it: a NULL equals nothing.
bool sameKey(const NullableText& a, const NullableText& b);

} // namespace tessaly
