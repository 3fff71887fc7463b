#pragma once

#include <QDir>
#include <QString>

namespace tessaly {

// The folder the program keeps its files in: the folder of the executable, or
// the one named by --data-dir. Paths use the host's separator.
class ProgramFolder {
public:
    explicit ProgramFolder(const QString& path) : dir_(path) {}
    // The folder of the running executable (needs a QCoreApplication).
    static ProgramFolder ofExecutable();

    QString path() const { return QDir::toNativeSeparators(dir_.absolutePath()); }
    QString filePath(const QString& name) const
    {
        return QDir::toNativeSeparators(dir_.absoluteFilePath(name));
    }
    bool contains(const QString& name) const { return QFileInfo::exists(dir_.absoluteFilePath(name)); }

private:
    QDir dir_;
};

} // namespace tessaly
