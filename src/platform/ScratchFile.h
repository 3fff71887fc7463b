#pragma once

#include <QByteArray>
#include <QString>

namespace tessaly {

// Writes a scratch file (a clip about to be played): beside it under a
// temporary name, then renamed into place, so the path never holds half a
// file. Not forced to disk: a scratch file lost in a crash is written again.
bool writeScratchFile(const QString& path, const QByteArray& bytes);

} // namespace tessaly
