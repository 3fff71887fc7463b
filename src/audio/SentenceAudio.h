#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

namespace tessaly {

// What writing a sentence's audio did.
struct SentenceWav {
    int sampleRate = 0;     // 0 when no clip decodes: nothing was written
    qint64 frames = 0;      // length of the written audio
    qsizetype decoded = 0;  // clips that decoded
    qsizetype undecoded = 0; // clips kept as silence because they do not decode
    qsizetype silenced = 0;  // clips some of whose samples were not numbers, written as silence
    QString error;          // why the file was not written, or empty
};

// How the clips of a sentence are changed: one tempo for all and a gain for
// each recording (none: every clip as recorded).
struct SentenceShaping {
    double tempo = 1.0;
    std::function<float(const QByteArray& clip)> gainOf;
};

// Writes the clips of a sentence laid end to end as the reader plays them to
// `path`, a mono 16-bit PCM WAV file: each clip starts `gapMs` after the
// previous one and is cut where the next one starts; the last one is kept
// whole. The rate is that of the first clip that decodes; other clips are
// resampled to it. A clip that does not decode keeps its place in silence.
// The audio is mixed as it is written, never held whole; a result that would
// pass the WAV format's 4 GB limit is refused with `error` set, and on any
// error no file is left at `path`. Shaped slower, the clips last longer and
// the gap grows in proportion, so none is cut.
SentenceWav writeSentenceWav(const QString& path, const QList<QByteArray>& clips, int gapMs,
                             const SentenceShaping& shaping = {});

} // namespace tessaly
