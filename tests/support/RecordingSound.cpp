/*
 * Test sound output that records each requested file's path and bytes instead of playing them, or
 * reports no device.
 */
#include "support/RecordingSound.h"

#include <QFile>

namespace tessaly {

SoundStart RecordingSound::playFile(const QString& path)
{
    if (noDevice)
        return SoundStart::NoDevice;
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    played.append({path, opened ? file.readAll() : QByteArray()});
    return opened ? SoundStart::Playing : SoundStart::NothingToPlay;
}

} // namespace tessaly
