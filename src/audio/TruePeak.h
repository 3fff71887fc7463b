#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

namespace tessaly {

// The true peak of interleaved float frames: the largest value of the signal
// between its samples as well as at them, found by four-times oversampling.
// Oversampling every sample costs several times what measuring the loudness
// does; here a stretch of samples is oversampled only when its largest
// sample, times the interpolator's largest gain, could pass the peak found so
// far, which in speech leaves few stretches.
class TruePeak {
public:
    explicit TruePeak(int channels);

    void add(const float* samples, qint64 frames);
    // The peak as a linear value, the samples still held counted as followed by silence.
    double peak();

    static constexpr int kTaps = 12; // per phase
    static constexpr int kBefore = kTaps / 2 - 1; // samples a phase reads before the one it follows

private:
    void scan(std::vector<float>& signal, bool last);

    int channels_;
    std::vector<std::vector<float>> held_; // per channel: the samples whose interpolation still waits for more
    double peak_ = 0;
};

} // namespace tessaly
