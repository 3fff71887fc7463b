#pragma once

#include <QByteArray>
#include <QString>
#include <mutex>
#include <optional>
#include <vector>

namespace tessaly {

// Whether a reading may be handed to the synthetic voice: Jyutping's shape,
// letters then a tone digit 1 to 6 (ASCII case aside), at most the length of a
// stored reading, and not the sentence reader's placeholder for a pause.
// Anything else is refused, so no markup or phoneme code reaches the voice.
bool isSpeakableReading(const QString& reading);

// espeak-ng's Cantonese voice, speaking readings that have no recording.
// The library keeps global state and is not thread-safe, so the process has
// one voice, initialised on first use and used by one caller at a time.
class SyntheticVoice {
public:
    static SyntheticVoice& instance();

    // False when the library cannot start or neither Jyutping nor Cantonese
    // voice is installed; the program then does without it.
    bool isAvailable();
    // The reading spoken, as mono 16-bit PCM WAV bytes; none when the voice
    // is unavailable, the reading is not speakable or nothing was produced.
    std::optional<QByteArray> speak(const QString& reading);

    SyntheticVoice(const SyntheticVoice&) = delete;
    SyntheticVoice& operator=(const SyntheticVoice&) = delete;

private:
    SyntheticVoice() = default;
    // Under mutex_.
    bool initialised();

    std::mutex mutex_;
    std::optional<bool> available_;
    int sampleRate_ = 0;
};

} // namespace tessaly
