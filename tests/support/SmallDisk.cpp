#include "support/SmallDisk.h"

#include <QFile>
#include <sys/mount.h>

namespace tessaly::test {

SmallDisk::SmallDisk(qint64 bytes)
{
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    mounted_ = folder_.isValid()
               && ::mount("tessaly-test", QFile::encodeName(folder_.path()).constData(), "tmpfs", 0, options.constData())
                      == 0;
}

SmallDisk::~SmallDisk()
{
    // Detached lazily: a file the test left open never keeps the disk mounted.
    if (mounted_)
        ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
}

bool SmallDisk::makeReadOnly()
{
    return mounted_
           && ::mount(nullptr, QFile::encodeName(folder_.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr)
                  == 0;
}

} // namespace tessaly::test
