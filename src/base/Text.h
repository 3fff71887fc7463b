#pragma once

#include <QString>

namespace tessaly {

// The line break the dictionary's texts and the program's messages use.
inline const QString kLineBreak = QStringLiteral("\r\n");

} // namespace tessaly
