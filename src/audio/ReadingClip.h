#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly {

// The clip a reading is heard with.
struct ReadingClip {
    QByteArray wav;
    bool synthetic = false; // spoken by the synthetic voice, not recorded
};

// The mark that tells a synthetic clip from a recording wherever one is announced.
inline QString syntheticMark() { return QStringLiteral("（合成）"); }

// The clip of `reading` given its stored recording: the recording when it
// decodes; else, when `synthesis` is on and the voice can speak the reading,
// the synthetic voice; else the stored bytes as they are (a device refuses
// them as before), or none without a recording.
std::optional<ReadingClip> clipOfReading(const QString& reading, const std::optional<QByteArray>& recording,
                                         bool synthesis);

// The clip of each reading of a sentence, from the recordings loaded for it
// (see loadRecordings), each distinct reading synthesised once.
struct SentenceClips {
    QList<std::optional<ReadingClip>> clips; // one a reading, in order; none without a clip
    QStringList synthetic; // the distinct readings spoken by the synthetic voice, in order
};
SentenceClips clipsOfSentence(const QStringList& keys, const QHash<QString, QByteArray>& recordings, bool synthesis);

} // namespace tessaly
