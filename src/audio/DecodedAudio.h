#pragma once

#include <QtGlobal>
#include <vector>

namespace tessaly {

// Audio held as interleaved float samples, full scale at ±1.
struct DecodedAudio {
    int sampleRate = 0;
    int channels = 0;
    std::vector<float> samples; // frames × channels, interleaved

    qint64 frames() const { return channels > 0 ? qint64(samples.size()) / channels : 0; }
};

} // namespace tessaly
