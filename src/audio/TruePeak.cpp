#include "audio/TruePeak.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly {

namespace {

constexpr int kPhases = 3; // the points a quarter, a half and three quarters between two samples
constexpr int kAfter = TruePeak::kTaps - TruePeak::kBefore - 1;
constexpr int kBlock = 32;

struct Interpolator {
    std::array<std::array<double, TruePeak::kTaps>, kPhases> taps{};
    double largestGain = 0; // the largest sum of absolute taps of a phase
};

// Hann-windowed sinc, each phase scaled to pass a constant unchanged.
const Interpolator& interpolator()
{
    static const Interpolator made = [] {
        Interpolator result;
        for (int phase = 0; phase < kPhases; ++phase) {
            const double offset = (phase + 1) / 4.0;
            double sum = 0;
            for (int k = 0; k < TruePeak::kTaps; ++k) {
                const double t = double(k - TruePeak::kBefore) - offset;
                const double sinc = t == 0 ? 1 : std::sin(std::numbers::pi * t) / (std::numbers::pi * t);
                const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / (TruePeak::kTaps / 2 + 0.5));
                result.taps[std::size_t(phase)][std::size_t(k)] = sinc * window;
                sum += sinc * window;
            }
            double gain = 0;
            for (double& tap : result.taps[std::size_t(phase)]) {
                tap /= sum;
                gain += std::abs(tap);
            }
            result.largestGain = std::max(result.largestGain, gain);
        }
        return result;
    }();
    return made;
}

} // namespace

TruePeak::TruePeak(int channels)
    : channels_(channels), held_(std::size_t(std::max(channels, 0)), std::vector<float>(std::size_t(kBefore), 0.0f))
{
}

void TruePeak::add(const float* samples, qint64 frames)
{
    for (int channel = 0; channel < channels_; ++channel) {
        std::vector<float>& signal = held_[std::size_t(channel)];
        const std::size_t held = signal.size();
        signal.resize(held + std::size_t(frames));
        for (qint64 frame = 0; frame < frames; ++frame)
            signal[held + std::size_t(frame)] = samples[frame * channels_ + channel];
        scan(signal, false);
    }
}

double TruePeak::peak()
{
    for (std::vector<float>& signal : held_) {
        signal.insert(signal.end(), std::size_t(kAfter), 0.0f);
        scan(signal, true);
    }
    return peak_;
}

// Checks every point after sample n for n from kBefore up to where the
// interpolator's reach ends, then keeps only what the next call needs.
void TruePeak::scan(std::vector<float>& signal, bool last)
{
    const Interpolator& filter = interpolator();
    const auto size = std::ptrdiff_t(signal.size());
    const std::ptrdiff_t end = size - kAfter; // one past the last sample whose points can be reached
    std::ptrdiff_t n = kBefore;
    for (; n < end; n += kBlock) {
        const std::ptrdiff_t blockEnd = std::min(n + kBlock, end);
        float largest = 0;
        for (std::ptrdiff_t i = n - kBefore; i < blockEnd + kAfter; ++i)
            largest = std::max(largest, std::abs(signal[std::size_t(i)]));
        peak_ = std::max(peak_, double(largest)); // the samples themselves
        if (largest * filter.largestGain <= peak_)
            continue;
        for (std::ptrdiff_t at = n; at < blockEnd; ++at) {
            const float* window = signal.data() + (at - kBefore);
            for (const auto& taps : filter.taps) {
                double value = 0;
                for (int k = 0; k < kTaps; ++k)
                    value += taps[std::size_t(k)] * window[k];
                peak_ = std::max(peak_, std::abs(value));
            }
        }
    }
    // The samples the next points still read.
    const std::ptrdiff_t keepFrom = last ? size : std::max<std::ptrdiff_t>(0, end - kBefore);
    signal.erase(signal.begin(), signal.begin() + keepFrom);
}

} // namespace tessaly
