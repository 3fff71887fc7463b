#pragma once

#include "audio/DecodedAudio.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessaly {

// The clips of a sentence laid end to end as the reader plays them: each clip
// starts `gapMs` after the previous one and is cut where the next one starts;
// the last one is kept whole. The result is mono at the rate of the first clip
// that decodes; other clips are resampled to it. A clip that does not decode
// keeps its place in silence. With no decodable clip the result is empty
// (sample rate 0).
DecodedAudio mixSentence(const QList<QByteArray>& clips, int gapMs);

// Writes mono audio as a 16-bit PCM WAV file (throws FileError).
void writePcm16Wav(const QString& path, const DecodedAudio& audio);

} // namespace tessaly
