#include "platform/ReplacedFile.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tessaly {

namespace {

// Why a name that is taken may not be replaced; empty for a regular file.
QString notReplaceableReason(const struct stat& info)
{
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("it is a symbolic link, which is not written through");
    return notRegularReason(info);
}

[[noreturn]] void fail(const QString& path, const QString& reason)
{
    throw FileWriteError(QStringLiteral("%1 could not be written: %2").arg(path, reason));
}

// What holds the name now, a zero mode for nothing; FileWriteError for what
// may not be replaced.
struct stat replaceable(const QString& path, const QByteArray& name)
{
    struct stat existing {};
    if (::lstat(name.constData(), &existing) == 0) {
        if (const QString reason = notReplaceableReason(existing); !reason.isEmpty())
            fail(path, reason);
    } else if (errno != ENOENT) {
        fail(path, writeFailureReason(errno));
    }
    return existing;
}

// A new file beside `path` under a name nobody else uses, opened for writing.
int createBeside(const QByteArray& path, mode_t mode, QByteArray& partial)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        partial = path + ".part-" + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
        const int descriptor = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    return -1;
}

bool writeAll(int descriptor, QByteArrayView bytes)
{
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QString writeFailureReason(int error)
{
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("the disk is full");
    case EROFS:
        return QStringLiteral("the disk is read-only");
    case EACCES:
    case EPERM:
        return QStringLiteral("the folder may not be written");
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("the folder does not exist");
    default:
        return QString::fromLocal8Bit(std::strerror(error));
    }
}

void checkReplaceable(const QString& path) { replaceable(path, QFile::encodeName(path)); }

void writeReplacedFile(const QString& path, QByteArrayView bytes)
{
    const QByteArray name = QFile::encodeName(path);
    const struct stat existing = replaceable(path, name);
    // A new file gets the permissions the umask leaves, as any program's new file does.
    const mode_t mode = existing.st_mode == 0 ? 0666 : existing.st_mode & 07777;
    QByteArray partial;
    const int descriptor = createBeside(name, mode, partial);
    if (descriptor < 0)
        fail(path, writeFailureReason(errno));
    // The umask applies to a new name only; a replaced file keeps its own permissions.
    bool written = (existing.st_mode == 0 || ::fchmod(descriptor, mode) == 0) && writeAll(descriptor, bytes)
                   && ::fsync(descriptor) == 0;
    int error = errno;
    if (::close(descriptor) != 0 && written) {
        written = false;
        error = errno;
    }
    // rename() replaces whatever holds the name by then, a link included, and never follows it.
    if (written && ::rename(partial.constData(), name.constData()) != 0) {
        written = false;
        error = errno;
    }
    if (!written) {
        ::unlink(partial.constData());
        fail(path, writeFailureReason(error));
    }
}

} // namespace tessaly
