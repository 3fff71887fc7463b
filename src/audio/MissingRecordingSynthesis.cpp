#include "audio/MissingRecordingSynthesis.h"

#include "audio/SyntheticVoice.h"
#include "audio/WavStream.h"
#include "base/Text.h"
#include "storage/ReadingTable.h"
#include "storage/ScopedTransaction.h"

#include <QSet>
#include <vector>

namespace tessaly {

namespace {

bool decodes(const NullableBytes& recording) { return recording && isReadableAudio(*recording); }

// The readings whose first row has no recording that decodes, in id order.
QStringList readingsWithoutAudio(Database& database)
{
    QStringList missing;
    QSet<QString> seen;
    ReadingTable(database).forEachRecording([&](const ReadingRow& row) {
        // A reading with no text cannot be looked up, so it is never played.
        if (!row.reading)
            return;
        const QString key = asciiFolded(*row.reading);
        if (seen.contains(key))
            return;
        seen.insert(key);
        if (!decodes(row.recording))
            missing << *row.reading;
    });
    return missing;
}

struct Spoken {
    QString reading;
    QByteArray wav;
};

// Stores each clip on its reading's first row unless that row has come to
// hold a recording that decodes; gives how many were stored.
qint64 storeBatch(Database& database, const std::vector<Spoken>& batch)
{
    ReadingTable table(database);
    ScopedTransaction transaction(database, ScopedTransaction::Lock::Writing);
    QStringList readings;
    for (const Spoken& spoken : batch)
        readings << spoken.reading;
    table.lockReadings(readings);
    qint64 stored = 0;
    for (const Spoken& spoken : batch) {
        const std::optional<ReadingRow> first = table.firstOf(spoken.reading);
        if (!first || decodes(first->recording))
            continue;
        table.setRecording(first->id, spoken.wav);
        ++stored;
    }
    transaction.commit();
    return stored;
}

} // namespace

QString MissingRecordingReport::text() const
{
    QString text = QStringLiteral("已存入合成录音%1个").arg(stored);
    if (!notSynthesised.isEmpty())
        text += kLineBreak + QStringLiteral("无法合成，未存入：") + notSynthesised.join(QStringLiteral("、"));
    return text;
}

MissingRecordingReport synthesiseMissingRecordings(Database& database,
                                                   const std::function<void(qint64 done, qint64 total)>& progress)
{
    MissingRecordingReport report;
    const QStringList missing = readingsWithoutAudio(database);
    SyntheticVoice& voice = SyntheticVoice::instance();
    // Spoken a batch at a time outside the transaction, so the write lock is
    // held only while storing and the clips in memory stay few.
    for (qsizetype first = 0; first < missing.size(); first += qsizetype(kRowsPerBatch)) {
        std::vector<Spoken> batch;
        for (const QString& reading : missing.mid(first, qsizetype(kRowsPerBatch))) {
            if (std::optional<QByteArray> wav = voice.speak(reading))
                batch.push_back({reading, std::move(*wav)});
            else
                report.notSynthesised << reading;
        }
        if (!batch.empty())
            report.stored += storeBatch(database, batch);
        if (progress)
            progress(std::min<qint64>(first + qsizetype(kRowsPerBatch), missing.size()), missing.size());
    }
    return report;
}

} // namespace tessaly
