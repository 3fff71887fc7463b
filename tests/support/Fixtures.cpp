/*
 * Thin helpers that insert test rows through the shared statements in sql and return each new
 * row's id, plus a generator of a short sine-tone WAV clip built with the WAV fixture's makeWav
 * and sineTone.
 */
#include "support/Fixtures.h"

#include "storage/Statements.h"
#include "support/WavFixture.h"

namespace tessaly::test {

qint64 addEntry(Database& database, const QString& character, const QVariant& reading, const QVariant& priority,
                const QVariant& meaning, const QVariant& examples, const QVariant& excerpts,
                const QVariant& guangyun)
{
    // The values bind by position, so their order must match the placeholders of kInsertEntry.
    return database.insert(sql::kInsertEntry,
                           {character, reading, priority, meaning, examples, excerpts, guangyun});
}

qint64 addReading(Database& database, const QString& reading, const QVariant& recording,
                  const QVariant& characters, const QVariant& intro)
{
    return database.insert(sql::kInsertReading, {reading, recording, characters, intro});
}

qint64 addRecording(Database& database, const QString& reading, const QVariant& recording)
{
    return database.insert(sql::kInsertRecording, {reading, recording});
}

qint64 addPhraseRule(Database& database, const QString& character, const QString& phrase, const QVariant& reading)
{
    return database.insert(sql::kInsertPhraseRule, {character, phrase, reading});
}

QList<qint64> addEntries(Database& database, const QString& character, const QList<QVariant>& priorities,
                         const std::function<QVariant(int)>& meaningOf)
{
    QList<qint64> ids;
    // n counts from 1 so readings run r1, r2, …; e.g. priorities {3, 1} give two entries, reading
    // r1 with priority 3 and meaningOf(1), then r2 with priority 1 and meaningOf(2), both with the
    // default examples, excerpts and guangyun.
    for (int n = 1; n <= priorities.size(); ++n)
        ids << addEntry(database, character, QStringLiteral("r%1").arg(n), priorities[n - 1], meaningOf(n));
    return ids;
}

QByteArray toneWav(int sampleRate, double seconds, double hertz)
{
    // One channel of 16-bit PCM in a WAV container; the defaults give 800 samples (8000 Hz × 0.1
    // s).
    return makeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, sampleRate, 1, sineTone(sampleRate, 1, seconds, hertz));
}

} // namespace tessaly::test
