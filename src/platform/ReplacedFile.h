#pragma once

#include "base/Error.h"

#include <QByteArrayView>
#include <QString>

namespace tessaly {

// A file could not be written; the message names it and says why (the disk
// is full, the folder is read-only, the name is taken by something that is not
// a regular file).
class FileWriteError : public Error {
public:
    using Error::Error;
};

// Writes `bytes` as the whole of the file at `path`, which must be a new name
// or a regular file: a link, a device, a FIFO or a folder there is refused and
// left as it is, never written through. The bytes go to a new file beside it,
// are forced to disk, and that file is renamed into place, so the path holds
// the old file or the new one, never half of one; a file replaced keeps its
// permissions. Throws FileWriteError.
void writeReplacedFile(const QString& path, QByteArrayView bytes);

// Throws the FileWriteError that writeReplacedFile would give for what holds
// `path` now, so that a job writing several files can refuse before the first.
void checkReplaceable(const QString& path);

// Why writing failed, for the `errno` a system call set.
QString writeFailureReason(int error);

} // namespace tessaly
