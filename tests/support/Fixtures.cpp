#include "support/Fixtures.h"

#include "storage/Statements.h"
#include "support/WavFixture.h"

namespace tessaly::test {

qint64 addEntry(Database& database, const QString& character, const QVariant& reading, const QVariant& priority,
                const QVariant& meaning, const QVariant& examples, const QVariant& excerpts,
                const QVariant& guangyun)
{
    return database.insert(QLatin1String(sql::kInsertEntry),
                           {character, reading, priority, meaning, examples, excerpts, guangyun});
}

qint64 addReading(Database& database, const QString& reading, const QVariant& recording,
                  const QVariant& characters, const QVariant& intro)
{
    return database.insert(QLatin1String(sql::kInsertReading), {reading, recording, characters, intro});
}

qint64 addPhraseRule(Database& database, const QString& character, const QString& phrase, const QVariant& reading)
{
    return database.insert(QLatin1String(sql::kInsertPhraseRule), {character, phrase, reading});
}

QByteArray toneWav(int sampleRate, double seconds)
{
    return makeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, sampleRate, 1, sineTone(sampleRate, 1, seconds, 440.0));
}

} // namespace tessaly::test
