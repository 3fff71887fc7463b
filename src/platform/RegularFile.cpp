/*
 * Opens files only when they are regular files within a size bound, and turns system failures into
 * FileReadError or FileTooLargeError. The constructor checks the path with stat, opens it
 * non-blocking, checks the opened descriptor again with fstat, and hands it to a QFile that closes
 * it. readAll, read and readLine then read through that QFile and throw on any read error. The
 * size fstat gave only reserves readAll's buffer; readAll still enforces the bound as it reads,
 * since the file may have grown.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly {

namespace {

// Read a piece at a time, so a file that grows while read costs no more than its bound.
constexpr qint64 kReadPiece = qint64(1) << 20;

// strerror's text is in the locale's encoding, hence the local 8-bit decoding.
QString systemError(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

} // namespace

// The checks run in order, so a regular file gives the empty text and a socket or any other kind
// falls through to the generic reason.
QString notRegularReason(const struct stat& info)
{
    if (S_ISREG(info.st_mode))
        return {};
    if (S_ISDIR(info.st_mode))
        return QStringLiteral("it is a folder, not a file");
    if (S_ISFIFO(info.st_mode))
        return QStringLiteral("it is a FIFO (named pipe), not a regular file");
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return QStringLiteral("it is a device, not a regular file");
    return QStringLiteral("it is not a regular file");
}

namespace {

void checkRegular(const struct stat& info, qint64 maxBytes)
{
    if (const QString reason = notRegularReason(info); !reason.isEmpty())
        throw FileReadError(reason);
    // The size is compared with the bound only: with a bound of 100, a file of 100 bytes passes
    // and one of 101 throws FileTooLargeError.
    if (info.st_size > maxBytes)
        throw FileTooLargeError(
            QStringLiteral("it holds %1 bytes, more than the %2 bytes allowed").arg(info.st_size).arg(maxBytes));
}

QString tooLarge(qint64 maxBytes) { return QStringLiteral("it grew past the %1 bytes allowed while read").arg(maxBytes); }

} // namespace

RegularFile::RegularFile(const QString& path, qint64 maxBytes) : maxBytes_(maxBytes)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat info {};
    // stat follows links, so a link to a regular file passes as the file it names.
    if (::stat(name.constData(), &info) != 0)
        throw FileReadError(systemError(errno));
    checkRegular(info, maxBytes);
    // Non-blocking, in case a FIFO took the file's place since the check.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        throw FileReadError(systemError(errno));
    // The name may lead elsewhere by now, so the opened descriptor is checked again; on each
    // failure it is closed before the error leaves, as nothing else holds it yet.
    if (::fstat(descriptor, &info) != 0) {
        const int error = errno;
        ::close(descriptor);
        throw FileReadError(systemError(error));
    }
    try {
        checkRegular(info, maxBytes);
    } catch (const FileReadError&) {
        ::close(descriptor);
        throw;
    }
    size_ = info.st_size;
    // Once open, the QFile owns the descriptor and closes it itself.
    if (!file_.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        throw FileReadError(file_.errorString());
    }
}

QByteArray RegularFile::readAll()
{
    // Built from an empty literal so that an empty file returns an empty array that is not null.
    QByteArray bytes("");
    bytes.reserve(size_);
    for (;;) {
        // One byte past the bound is enough to know the file has grown beyond it.
        const qint64 room = maxBytes_ - bytes.size();
        // With a bound of 10 MiB and 9.5 MiB already read, room is 0.5 MiB, so 0.5 MiB plus one
        // byte is asked for; receiving that extra byte proves growth past the bound.
        const QByteArray piece = file_.read(room < kReadPiece ? room + 1 : kReadPiece);
        if (file_.error() != QFileDevice::NoError)
            throw FileReadError(file_.errorString());
        // An empty piece without an error is the end of the file.
        if (piece.isEmpty())
            return bytes;
        bytes += piece;
        if (bytes.size() > maxBytes_)
            throw FileTooLargeError(tooLarge(maxBytes_));
    }
}

QByteArray RegularFile::read(qint64 count)
{
    const QByteArray piece = file_.read(count);
    if (file_.error() != QFileDevice::NoError)
        throw FileReadError(file_.errorString());
    return piece;
}

std::optional<QByteArrayView> RegularFile::readLine(qsizetype maxLength)
{
    // Room for the longest line, its "\n" and the terminating zero readLine writes.
    if (lineBuffer_.size() != maxLength + 2)
        lineBuffer_.resize(maxLength + 2);
    const qint64 read = file_.readLine(lineBuffer_.data(), lineBuffer_.size());
    if (file_.error() != QFileDevice::NoError)
        throw FileReadError(file_.errorString());
    if (read <= 0)
        return std::nullopt;
    QByteArrayView line(lineBuffer_.constData(), read);
    // A line without "\n" is either the file's last line or one cut short: with maxLength 4 the
    // buffer holds 6 bytes, readLine takes at most 5, so "abcdefg\n" yields "abcde", 5 > 4, and it
    // throws.
    if (line.endsWith('\n'))
        line.chop(1);
    else if (read > maxLength)
        throw FileReadError(QStringLiteral("a line is longer than %1 bytes").arg(maxLength));
    // The view points into lineBuffer_, so the next call overwrites it.
    return line;
}

} // namespace tessaly
