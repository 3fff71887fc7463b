/*
 * Adapts a QIODevice to libsndfile's virtual I/O. Each callback casts the user data back to the
 * device and maps length, seek, read, write and tell onto it.
 */
#include "audio/SndfileDevice.h"

#include <QIODevice>
#include <algorithm>

namespace tessaly {

namespace {

QIODevice& deviceOf(void* data) { return *static_cast<QIODevice*>(data); }

sf_count_t deviceLength(void* data) { return deviceOf(data).size(); }

sf_count_t deviceSeek(sf_count_t offset, int whence, void* data)
{
    QIODevice& device = deviceOf(data);
    // Any whence other than SEEK_SET or SEEK_CUR is taken as SEEK_END. For example, offset -4 on a
    // 100-byte device targets 96.
    sf_count_t target = whence == SEEK_SET   ? offset
                        : whence == SEEK_CUR ? device.pos() + offset
                                             : device.size() + offset;
    if (target < 0)
        return -1;
    // A device only read from cannot go past its end; reading there gives nothing.
    if (!device.isWritable())
        target = std::min<sf_count_t>(target, device.size());
    // The clamped target is returned, so libsndfile sees the position the device actually holds.
    return device.seek(target) ? target : -1;
}

sf_count_t deviceRead(void* buffer, sf_count_t count, void* data)
{
    const qint64 read = deviceOf(data).read(static_cast<char*>(buffer), count);
    // QIODevice returns -1 on error; this is reported as 0 bytes, so the count never goes
    // negative.
    return read > 0 ? read : 0;
}

sf_count_t deviceWrite(const void* buffer, sf_count_t count, void* data)
{
    const qint64 written = deviceOf(data).write(static_cast<const char*>(buffer), count);
    // As with reading, a failed write is reported as nothing written.
    return written > 0 ? written : 0;
}

sf_count_t deviceTell(void* data) { return deviceOf(data).pos(); }

} // namespace

SF_VIRTUAL_IO sndfileDeviceIo() { return SF_VIRTUAL_IO{deviceLength, deviceSeek, deviceRead, deviceWrite, deviceTell}; }

} // namespace tessaly
