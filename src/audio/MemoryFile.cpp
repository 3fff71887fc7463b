/*
 * Implements the libsndfile virtual I/O callbacks over a MemoryFile: each callback casts its user
 * data back to the MemoryFile and works on its bytes and position, read stopping at the end of the
 * bytes and write growing them.
 */
#include "audio/MemoryFile.h"

#include <algorithm>
#include <cstring>

namespace tessaly {

namespace {

MemoryFile& fileOf(void* data) { return *static_cast<MemoryFile*>(data); }

sf_count_t length(void* data) { return fileOf(data).bytes.size(); }

sf_count_t seek(sf_count_t offset, int whence, void* data)
{
    MemoryFile& file = fileOf(data);
    // Any whence other than SEEK_SET or SEEK_CUR counts from the end, so with 100 bytes an offset
    // of -4 lands at 96.
    const sf_count_t target = whence == SEEK_SET ? offset
                              : whence == SEEK_CUR ? file.position + offset
                                                   : file.bytes.size() + offset;
    // A negative target leaves the position as it was; a target past the end is accepted.
    if (target < 0)
        return -1;
    file.position = target;
    return file.position;
}

sf_count_t read(void* buffer, sf_count_t count, void* data)
{
    MemoryFile& file = fileOf(data);
    // With 100 bytes at position 96 a request for 10 gives 4; at or past the end it gives 0.
    const sf_count_t taken = std::clamp<sf_count_t>(file.bytes.size() - file.position, 0, count);
    std::memcpy(buffer, file.bytes.constData() + file.position, std::size_t(taken));
    file.position += taken;
    return taken;
}

sf_count_t write(const void* buffer, sf_count_t count, void* data)
{
    MemoryFile& file = fileOf(data);
    // Only writes that reach past the end resize, so seeking back and rewriting a header keeps the
    // length.
    if (file.position + count > file.bytes.size())
        file.bytes.resize(qsizetype(file.position + count));
    std::memcpy(file.bytes.data() + file.position, buffer, std::size_t(count));
    file.position += count;
    return count;
}

sf_count_t tell(void* data) { return fileOf(data).position; }

} // namespace

SF_VIRTUAL_IO MemoryFile::io() { return SF_VIRTUAL_IO{length, seek, read, write, tell}; }

} // namespace tessaly
