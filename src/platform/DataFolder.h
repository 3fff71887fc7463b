#pragma once

#include <QDir>
#include <QString>

namespace tessaly {

// The folder the program keeps its files in (see DataFolderChoice) and the
// name of every file it keeps there.
// Paths use the host's separator.
class DataFolder {
public:
    explicit DataFolder(const QString& path) : dir_(path) {}

    static QString localDatabaseName() { return QStringLiteral("zidian.mdb"); }
    // Its presence makes the local file the database of the run.
    static QString markerName() { return QStringLiteral("127001.txt"); }
    static QString settingsName() { return QStringLiteral("tessaly.ini"); }
    // The learner's own history and word lists.
    static QString userFileName() { return QStringLiteral("user.sqlite"); }
    // The scratch file every single played recording passes through.
    static QString scratchClipName() { return QStringLiteral("temp.wav"); }
    // The recordings an import reads.
    static QString soundFolderName() { return QStringLiteral("sound"); }
    // The sentence reader's numbered clips, kept apart from the sound folder,
    // whose every WAV file an import would store as a recording.
    static QString sentenceClipFolderName() { return QStringLiteral("sentence"); }
    static QString numberedClipName(int number) { return QStringLiteral("%1.wav").arg(number); }

    QString path() const { return QDir::toNativeSeparators(dir_.absolutePath()); }
    QString filePath(const QString& name) const
    {
        return QDir::toNativeSeparators(dir_.absoluteFilePath(name));
    }
    bool contains(const QString& name) const { return QFileInfo::exists(dir_.absoluteFilePath(name)); }

    QString localDatabasePath() const { return filePath(localDatabaseName()); }
    bool hasLocalDatabase() const { return contains(localDatabaseName()); }
    bool hasMarker() const { return contains(markerName()); }
    QString settingsPath() const { return filePath(settingsName()); }
    QString userFilePath() const { return filePath(userFileName()); }
    QString scratchClipPath() const { return filePath(scratchClipName()); }
    QString soundFolder() const { return filePath(soundFolderName()); }
    QString sentenceClipFolder() const { return filePath(sentenceClipFolderName()); }
    QString numberedClipPath(int number) const
    {
        return QDir::toNativeSeparators(QDir(sentenceClipFolder()).absoluteFilePath(numberedClipName(number)));
    }

private:
    QDir dir_;
};

} // namespace tessaly
