#pragma once

#include "maintenance/MaintenanceRows.h"

namespace tessaly {

// Readings and characters compare as the dictionary's databases compare their
// text keys: without regard to ASCII letter case, every other character as it is.
inline bool isAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
inline bool isAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
inline char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + (u'a' - u'A')) : c; }

QString asciiFolded(const QString& text);

// Key equality as a database's "=" decides it: a NULL equals nothing.
bool sameKey(const NullableText& a, const NullableText& b);

} // namespace tessaly
