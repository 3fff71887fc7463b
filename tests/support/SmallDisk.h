#pragma once

#include <QString>
#include <QTemporaryDir>

namespace tessaly::test {

// A disk of a few kilobytes (tmpfs) on a new folder, to see what the program
// says when a disk fills up or is read-only; unmounted when it goes. Only
// root may mount: elsewhere mounted() is false and the test skips.
class SmallDisk {
public:
    explicit SmallDisk(qint64 bytes);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    QString path() const { return folder_.path(); }
    QString filePath(const QString& name) const { return folder_.filePath(name); }
    // Mounts it again read-only, its files kept; false when that fails.
    bool makeReadOnly();

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

} // namespace tessaly::test
