#pragma once

#include <QByteArray>
#include <sndfile.h>

namespace tessaly {

// Bytes in memory that libsndfile reads, or writes growing them, through its
// virtual I/O, so recordings never pass through a file on disk.
struct MemoryFile {
    QByteArray bytes;
    sf_count_t position = 0;

    // The callbacks; each takes the MemoryFile as its user data.
    static SF_VIRTUAL_IO io();
};

} // namespace tessaly
