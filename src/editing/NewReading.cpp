/*
 * Saves a typed reading row through saveByKey under its reading as the key, and vets a WAV file
 * before it is uploaded. Read failures, audio that cannot be decoded and samples that are not
 * numbers all become EditRefused.
 */
#include "editing/NewReading.h"

#include "audio/RecordingImport.h"
#include "audio/WavStream.h"
#include "editing/EditRefused.h"
#include "editing/KeyCleaning.h"
#include "storage/ReadingTable.h"

namespace tessaly {

SaveOutcome saveReading(Database& database, const NewReading& reading, const ConfirmOverwrite& confirm)
{
    requireWritableKey(reading.reading, QStringLiteral("拼音"));
    ReadingTable readings(database);
    // Empty intro and characters become none, so they stay unset on a new row and are not written
    // over an existing one.
    const ReadingRow row{0, unlessEmpty(reading.characters), reading.reading, unlessEmpty(reading.intro), std::nullopt};
    const KeyedSave save{
        reading.reading,
        [&] { return readings.firstIdOf(reading.reading).has_value(); },
        [&](const auto& whenFound) { return readings.findOrAdd(row, whenFound).inserted; },
        [&](qint64 id) { readings.overwriteTexts(id, row.intro, row.characters); }};
    return saveByKey(save, confirm);
}

QByteArray uploadableRecording(const QString& path)
{
    QByteArray bytes;
    try {
        bytes = readRecordingFile(path, path);
    } catch (const RecordingImportError& error) {
        // The import's own message, which names the file, becomes the refusal.
        throw EditRefused(error.message());
    }
    if (!isReadableAudio(bytes))
        throw EditRefused(QStringLiteral("不是可读的wav录音，未上传：") + path);
    // Played, such samples would be silence at best; the recording is damaged.
    if (nonFiniteSamples(bytes) > 0)
        throw EditRefused(QStringLiteral("录音含有非数值的采样（NaN或无穷大），未上传：") + path);
    return bytes;
}

} // namespace tessaly
