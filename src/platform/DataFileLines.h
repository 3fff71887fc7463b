#pragma once

#include "platform/RegularFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

namespace tessaly {

// The lines of a data file, read a piece at a time: a file whose name ends in
// ".bz2" is decompressed as it is read (bzip2, one stream or several in a row),
// any other is read as it is. Nothing is held but the current piece, so a file
// of any size costs the same memory.
class DataFileLines {
public:
    // Opens the regular file at `path` (throws FileReadError).
    DataFileLines(const QString& path, qsizetype maxLineLength);
    ~DataFileLines();
    DataFileLines(const DataFileLines&) = delete;
    DataFileLines& operator=(const DataFileLines&) = delete;

    // The next line without its "\n", valid until the next call; none at the
    // end. Throws FileReadError for a line longer than the bound, a last line
    // without its "\n", a file that is not bzip2 or is cut short, or a read
    // that fails.
    std::optional<QByteArrayView> next();

private:
    struct Decompressor;
    // Reads (and decompresses) more into pending_; false at the end of the data.
    bool readMore();

    RegularFile file_;
    qsizetype maxLineLength_;
    std::unique_ptr<Decompressor> decompressor_; // none for a plain file
    QByteArray pending_;                         // decompressed, not yet handed out
    qsizetype consumed_ = 0;                     // of pending_, handed out already
    QByteArray line_;
};

} // namespace tessaly
