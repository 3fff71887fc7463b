#pragma once

#include "base/Error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <limits>
#include <optional>
#include <sys/stat.h>

namespace tessaly {

// Why a file of this kind is neither read nor written; empty for a regular file.
QString notRegularReason(const struct stat& info);

// A file given to read is not a regular file, is larger than its reader
// allows, or fails while read. The message gives the reason only; the reader
// names the file in its own words.
class FileReadError : public Error {
public:
    using Error::Error;
};

// The file holds more than its reader allows: a fault of the file, not of the
// system, so a reader of many files may skip it and go on.
class FileTooLargeError : public FileReadError {
public:
    using FileReadError::FileReadError;
};

// A regular file open for reading, and only that: a FIFO, a device or a folder
// named where a file belongs would block, never end, or fill memory, so it is
// refused before anything is read.
class RegularFile {
public:
    // Opens `path` (a link to a regular file too) when it holds at most
    // `maxBytes` (FileTooLargeError otherwise). The path is checked with stat
    // before it is opened, and the opened file again, non-blocking, so a FIFO
    // put in its place never blocks. Throws FileReadError.
    RegularFile(const QString& path, qint64 maxBytes = std::numeric_limits<qint64>::max());

    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // The whole file; an empty file gives zero bytes, not null. Throws
    // FileReadError when reading fails, FileTooLargeError when the file has
    // grown past its bound.
    QByteArray readAll();

    // At most `count` more bytes; empty at the end. Throws FileReadError.
    QByteArray read(qint64 count);

    // The next line without its "\n", valid until the next call; none at the
    // end. Throws FileReadError for a line longer than `maxLength` bytes, which
    // is read no further.
    std::optional<QByteArrayView> readLine(qsizetype maxLength);

private:
    QFile file_;
    qint64 maxBytes_;
    qint64 size_ = 0;
    QByteArray lineBuffer_;
};

} // namespace tessaly
