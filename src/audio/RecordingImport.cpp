#include "audio/RecordingImport.h"

#include "audio/WavStream.h"
#include "base/Text.h"
#include "platform/RegularFile.h"
#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "storage/ReadingTable.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>

namespace tessaly {

namespace {

// The sentence reader's clips, 1.wav, 2.wav and so on, which older versions
// wrote into the sound folder and may have left there.
bool isNumberedClip(const QString& fileName)
{
    static const QRegularExpression numbered(QStringLiteral("^[0-9]+\\.wav$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return numbered.match(fileName).hasMatch();
}

bool isWavName(const QByteArray& name) { return name.toLower().endsWith(".wav"); }

// Every regular file (or link to one) of `folder` whose name ends in ".wav" in
// any letter case, hidden ones too: ".wav" is a recording with an empty reading.
// Names are read as bytes so that one that is not UTF-8 is seen, not dropped.
void listWavFiles(const QString& folder, QStringList& names, QStringList& undecodable)
{
    DIR* dir = opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return;
    const QByteArray prefix = QFile::encodeName(folder) + '/';
    while (const dirent* entry = readdir(dir)) {
        const QByteArray name(entry->d_name);
        struct stat info {};
        if (!isWavName(name) || stat((prefix + name).constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        QStringDecoder decoder(QStringDecoder::Utf8);
        const QString decoded = decoder(name);
        if (decoder.hasError())
            undecodable << escapedUtf8(name);
        else
            names << decoded;
    }
    closedir(dir);
    const auto byName = [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    };
    std::sort(names.begin(), names.end(), byName);
    std::sort(undecodable.begin(), undecodable.end(), byName);
}

QString unreadableText(const QString& fileName, const FileReadError& error)
{
    return QStringLiteral("无法读取文件 %1：%2").arg(fileName, error.message());
}

QString storedBeforeText(qint64 stored)
{
    return kLineBreak + QStringLiteral("导入已停止，此前已导入%1个文件").arg(stored);
}

} // namespace

QByteArray readRecordingFile(const QString& path, const QString& fileName)
{
    try {
        return RegularFile(path, kMaxRecordingBytes).readAll();
    } catch (const FileReadError& error) {
        throw RecordingImportError(unreadableText(fileName, error));
    }
}

void storeRecording(Database& database, const QString& reading, const QByteArray& bytes)
{
    ReadingTable(database).storeRecording(reading, bytes);
}


QString RecordingImportReport::summary() const
{
    return QStringLiteral("共搜索文件") + QString::number(listed) + QStringLiteral("个，成功处理wav格式录音")
           + QString::number(imported) + QStringLiteral("个");
}

QString RecordingImportReport::text() const
{
    // A folder full of junk must not make a message box taller than the screen.
    constexpr qsizetype kNamesShown = 10;
    QString text = summary();
    const auto nameLine = [&](const QString& label, const QStringList& names) {
        if (names.isEmpty())
            return;
        text += kLineBreak + label + names.mid(0, kNamesShown).join(QStringLiteral("、"));
        if (names.size() > kNamesShown)
            text += QStringLiteral(" 等%1个").arg(names.size());
    };
    nameLine(QStringLiteral("不是可读的音频，未导入："), notAudio);
    nameLine(QStringLiteral("含有非数值的采样（NaN或无穷大），未导入："), nonFinite);
    nameLine(QStringLiteral("大于%1字节，未导入：").arg(kMaxRecordingBytes), tooLarge);
    nameLine(QStringLiteral("文件名不是UTF-8，未导入："), undecodableNames);
    return text;
}

RecordingFiles recordingFilesIn(const QString& folder)
{
    RecordingFiles files;
    listWavFiles(folder, files.names, files.undecodableNames);
    return files;
}

QString readingOfFileName(const QString& fileName)
{
    // ".wav" reads as the empty reading, which must be stored as empty text: a
    // null one would be stored as NULL and never found again.
    QString reading = fileName.section(QLatin1Char('.'), 0, 0);
    return reading.isNull() ? QStringLiteral("") : reading;
}

QString importProgressTitle(qint64 count, const QString& name)
{
    return QString::number(count) + QStringLiteral(")正在处理:") + name;
}

RecordingImportReport importRecordings(Database& database, const QString& folder,
                                       const RecordingImportProgress& progress,
                                       const std::function<bool()>& stopRequested)
{
    RecordingImportReport report;
    const QDir dir(folder);
    const RecordingFiles files = recordingFilesIn(folder);
    report.listed = files.count();
    report.undecodableNames = files.undecodableNames;
    qint64 examined = 0;
    for (const QString& name : files.names) {
        if (stopRequested && stopRequested())
            break;
        ++examined;
        if (isNumberedClip(name))
            continue;
        QByteArray bytes;
        try {
            bytes = RegularFile(dir.filePath(name), kMaxRecordingBytes).readAll();
        } catch (const FileTooLargeError&) {
            report.tooLarge << name;
            continue;
        } catch (const FileReadError& error) {
            throw RecordingImportError(unreadableText(name, error) + storedBeforeText(report.imported));
        }
        // Stored, such a file would be a recording that never plays.
        if (!isReadableAudio(bytes)) {
            report.notAudio << name;
            continue;
        }
        if (nonFiniteSamples(bytes) > 0) {
            report.nonFinite << name;
            continue;
        }
        if (progress)
            progress(examined, report.imported + 1, name);
        try {
            storeRecording(database, readingOfFileName(name), bytes);
        } catch (const DatabaseError& error) {
            throw RecordingImportError(error.cause() + storedBeforeText(report.imported));
        }
        ++report.imported;
    }
    return report;
}

} // namespace tessaly
