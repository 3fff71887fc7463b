#pragma once

#include <QByteArray>
#include <optional>
#include <vector>

namespace tessaly {

// A recording decoded to interleaved float samples in [-1, 1].
struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples; // frames × channels, interleaved

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
};

// Decodes WAV bytes of any encoding libsndfile reads; nullopt when the bytes are not audio.
std::optional<DecodedAudio> decodeWav(const QByteArray& bytes);

} // namespace tessaly
