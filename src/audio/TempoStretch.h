#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

namespace soundtouch {
class SoundTouch;
}

namespace tessaly {

// Plays interleaved float frames faster or slower without changing their
// pitch, so a syllable heard slowly keeps its true tone.
class TempoStretch {
public:
    // `tempo` 0.5 doubles the length, 1.5 shortens it by a third.
    TempoStretch(int channels, int sampleRate, double tempo);
    ~TempoStretch();
    TempoStretch(const TempoStretch&) = delete;
    TempoStretch& operator=(const TempoStretch&) = delete;

    // Stretches `frames` frames, appending what is ready to `out`; `last`
    // marks the end of the clip and lets the rest out, cut to the clip's
    // length at this tempo.
    void process(const float* in, qint64 frames, bool last, std::vector<float>& out);

private:
    std::unique_ptr<soundtouch::SoundTouch> touch_;
    int channels_ = 0;
    double tempo_ = 1.0;
    qint64 taken_ = 0; // frames put in
    qint64 given_ = 0; // frames handed out
};

} // namespace tessaly
