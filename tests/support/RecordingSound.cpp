#include "support/RecordingSound.h"

#include <QFile>

namespace tessaly {

void RecordingSound::playFile(const QString& path)
{
    QFile file(path);
    played.append({path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()});
}

} // namespace tessaly
