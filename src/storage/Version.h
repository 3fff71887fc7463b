#pragma once

#include <QString>

namespace tessaly {

// Gap in milliseconds between syllables read aloud until config says otherwise.
inline constexpr qint16 kDefaultReadingGap = 450;

// The running program version as major.minor, e.g. "1.4".
inline QString programVersion()
{
    return QStringLiteral("%1.%2").arg(TESSALY_VERSION_MAJOR).arg(TESSALY_VERSION_MINOR);
}

} // namespace tessaly
