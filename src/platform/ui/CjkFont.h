#pragma once

#include <QFont>

namespace tessaly {

// A font that draws Chinese: the first installed of a few CJK families, else
// the default family (fontconfig then falls back per glyph).
QFont cjkFont(int pointSize);

} // namespace tessaly
