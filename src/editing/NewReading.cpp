#include "editing/NewReading.h"

#include "audio/RecordingImport.h"
#include "audio/WavStream.h"
#include "editing/EditRefused.h"
#include "storage/Database.h"
#include "storage/Statements.h"

namespace tessaly {

SaveOutcome saveReading(Database& database, const NewReading& reading, const ConfirmOverwrite& confirm)
{
    const KeyedSave save{
        QStringLiteral("zidian2"),
        reading.reading,
        reading.reading,
        sql::kFirstIdOfReading,
        {reading.reading},
        sql::kInsertReading,
        {reading.reading, QVariant(), unlessEmpty(reading.characters), unlessEmpty(reading.intro)},
        [&](qint64 id) {
            database.execute(sql::kUpdateReadingTexts, {unlessEmpty(reading.intro), unlessEmpty(reading.characters), id});
        }};
    return saveByKey(database, save, confirm);
}

QByteArray uploadableRecording(const QString& path)
{
    QByteArray bytes;
    try {
        bytes = readRecordingFile(path, path);
    } catch (const RecordingImportError& error) {
        throw EditRefused(error.message());
    }
    if (!isReadableAudio(bytes))
        throw EditRefused(QStringLiteral("不是可读的wav录音，未上传：") + path);
    return bytes;
}

} // namespace tessaly
