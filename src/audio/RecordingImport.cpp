#include "audio/RecordingImport.h"

#include "audio/WavStream.h"
#include "base/Error.h"
#include "base/Text.h"
#include "storage/Database.h"
#include "storage/Statements.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace tessaly {

namespace {

// The sentence reader writes its clips as 1.wav, 2.wav and so on.
bool isNumberedClip(const QString& fileName)
{
    static const QRegularExpression numbered(QStringLiteral("^[0-9]+\\.wav$"),
                                             QRegularExpression::CaseInsensitiveOption);
    return numbered.match(fileName).hasMatch();
}

QByteArray readWholeFile(const QString& path, const QString& fileName)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("无法读取文件 %1：%2").arg(fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("无法读取文件 %1：%2").arg(fileName, file.errorString()));
    // An empty file still is a recording of zero bytes, not a missing one.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

void storeRecording(Database& database, const QString& reading, const QByteArray& bytes)
{
    const QVariant id = database.scalar(sql::kFirstIdOfReading, {reading});
    if (id.isNull())
        database.insert(sql::kInsertRecording, {reading, bytes});
    else
        database.execute(sql::kSetRecording, {reading, bytes, id});
}

} // namespace

QString RecordingImportReport::summary() const
{
    return QStringLiteral("共搜索文件") + QString::number(listed) + QStringLiteral("个，成功处理wav格式图片")
           + QString::number(imported) + QStringLiteral("个");
}

QString RecordingImportReport::text() const
{
    // A folder full of junk must not make a message box taller than the screen.
    constexpr qsizetype kNamesShown = 10;
    QString text = summary();
    if (notAudio.isEmpty())
        return text;
    text += kLineBreak + QStringLiteral("不是可读的音频，未导入：") + notAudio.mid(0, kNamesShown).join(QStringLiteral("、"));
    if (notAudio.size() > kNamesShown)
        text += QStringLiteral(" 等%1个").arg(notAudio.size());
    return text;
}

QStringList recordingFilesIn(const QString& folder)
{
    // Hidden files count: ".wav" is a recording with an empty reading.
    return QDir(folder).entryList({QStringLiteral("*.wav")}, QDir::Files | QDir::Hidden,
                                  QDir::Name | QDir::IgnoreCase);
}

QString readingOfFileName(const QString& fileName) { return fileName.section(QLatin1Char('.'), 0, 0); }

QString importProgressTitle(qint64 count, const QString& name)
{
    return QString::number(count) + QStringLiteral(")正在处理:") + name;
}

RecordingImportReport importRecordings(Database& database, const QString& folder,
                                       const RecordingImportProgress& progress)
{
    RecordingImportReport report;
    const QDir dir(folder);
    const QStringList names = recordingFilesIn(folder);
    report.listed = names.size();
    qint64 examined = 0;
    for (const QString& name : names) {
        ++examined;
        if (isNumberedClip(name))
            continue;
        const QByteArray bytes = readWholeFile(dir.filePath(name), name);
        // Stored, such a file would be a recording that never plays.
        if (!isReadableAudio(bytes)) {
            report.notAudio << name;
            continue;
        }
        ++report.imported;
        if (progress)
            progress(examined, report.imported, name);
        storeRecording(database, readingOfFileName(name), bytes);
    }
    return report;
}

} // namespace tessaly
