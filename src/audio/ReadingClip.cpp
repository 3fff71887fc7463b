/*
 * Picks what a reading is heard with: a stored recording that decodes, else the synthetic voice
 * when synthesis is on, else the stored bytes as they are. clipsOfSentence applies this to each
 * key of a sentence, caching the choice per distinct key so the voice speaks it only once, and
 * lists synthetic keys in first-seen order.
 */
#include "audio/ReadingClip.h"

#include "audio/SyntheticVoice.h"
#include "audio/WavStream.h"

namespace tessaly {

std::optional<ReadingClip> clipOfReading(const QString& reading, const std::optional<QByteArray>& recording,
                                         bool synthesis)
{
    if (recording && isReadableAudio(*recording))
        return ReadingClip{*recording, false};
    if (synthesis) {
        if (std::optional<QByteArray> spoken = SyntheticVoice::instance().speak(reading))
            return ReadingClip{std::move(*spoken), true};
    }
    // Reached when the bytes do not decode and the voice is off or refuses; they are still
    // returned as a recorded clip.
    if (recording)
        return ReadingClip{*recording, false};
    return std::nullopt;
}

SentenceClips clipsOfSentence(const QStringList& keys, const QHash<QString, QByteArray>& recordings, bool synthesis)
{
    SentenceClips result;
    QHash<QString, std::optional<ReadingClip>> chosen;
    for (const QString& key : keys) {
        auto found = chosen.find(key);
        if (found == chosen.end()) {
            const auto recording = recordings.constFind(key);
            // The cache also keeps nullopt, so a key without any clip is not looked up or spoken
            // again.
            found = chosen.insert(key, clipOfReading(key,
                                                     recording != recordings.cend() ? std::optional(*recording)
                                                                                    : std::nullopt,
                                                     synthesis));
            // Checked only on a key's first appearance, so each synthetic key is listed once.
            if (*found && (*found)->synthetic)
                result.synthetic << key;
        }
        result.clips << *found;
    }
    return result;
}

} // namespace tessaly
