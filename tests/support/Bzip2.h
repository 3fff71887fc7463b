#pragma once

#include <QByteArray>
#include <bzlib.h>
#include <stdexcept>

namespace tessaly::test {

// `bytes` compressed as one bzip2 stream (block size 1: 100 kB blocks, so
// small fixtures still span several blocks when they need to).
inline QByteArray bzip2(const QByteArray& bytes, int blockSize = 1)
{
    QByteArray out(int(bytes.size() * 1.02 + 700), Qt::Uninitialized);
    unsigned int length = unsigned(out.size());
    if (BZ2_bzBuffToBuffCompress(out.data(), &length, const_cast<char*>(bytes.constData()), unsigned(bytes.size()),
                                 blockSize, 0, 0)
        != BZ_OK)
        throw std::runtime_error("bzip2 compression failed");
    out.resize(int(length));
    return out;
}

} // namespace tessaly::test
