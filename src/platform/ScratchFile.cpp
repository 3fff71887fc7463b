#include "platform/ScratchFile.h"

#include <QFile>
#include <cstdio>

namespace tessaly {

bool writeScratchFile(const QString& path, const QByteArray& bytes)
{
    const QString partial = path + QStringLiteral(".part");
    {
        QFile file(partial);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
            || !file.flush()) {
            file.remove();
            return false;
        }
    }
    // rename() replaces the old file in one step, where QFile::rename would refuse.
    if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(partial);
        return false;
    }
    return true;
}

} // namespace tessaly
