#pragma once

#include <QFont>
#include <QStringList>

namespace tessaly {

// The installed families that draw Chinese, in the order a glyph is looked
// for: the first installed of a few faces that draw the common characters
// well, then faces for the rare characters of the extension blocks, which
// dialect dictionaries hold in numbers.
QStringList cjkFamilies();

// A font of `pointSize` over cjkFamilies(); with none installed, the default
// family (fontconfig then falls back per glyph).
QFont cjkFont(int pointSize);

// Makes the application's font fall back to cjkFamilies(), so message boxes
// and other standard dialogs draw every character too.
void useCjkFamiliesThroughout();

} // namespace tessaly
