#include "SynthesisedClip.h"

#include "audio/WavEncoder.h"

#include <sndfile.h>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace tessaly::demo {

namespace {

constexpr int kSampleRate = 22050;

QByteArray wavFile(const std::vector<float>& samples)
{
    return encodeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, kSampleRate, 1, samples);
}

// Start and end pitch in Hz of the six tones: high level, high rising, mid
// level, low falling, low rising, low level.
struct Contour {
    double from;
    double to;
};
constexpr Contour kContours[] = {{260, 260}, {190, 260}, {200, 200}, {160, 120}, {150, 180}, {160, 160}};

} // namespace

QByteArray toneClip(const QString& reading)
{
    const int tone = reading.isEmpty() ? 0 : reading.back().digitValue();
    const Contour contour = tone >= 1 && tone <= 6 ? kContours[tone - 1] : kContours[2];
    const int count = kSampleRate * 35 / 100;
    std::vector<float> samples;
    samples.reserve(std::size_t(count));
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / count;
        phase += 2 * std::numbers::pi * (contour.from + (contour.to - contour.from) * t) / kSampleRate;
        // Soft start and end, so the clips do not click when read one after another.
        const double envelope = std::min({1.0, t * 20, (1 - t) * 10});
        samples.push_back(float(0.275 * envelope * std::sin(phase)));
    }
    return wavFile(samples);
}

QByteArray pauseClip()
{
    std::vector<float> samples(kSampleRate * 15 / 100, 0.0f);
    for (int i = 0; i < kSampleRate / 500; ++i)
        samples[std::size_t(i)] = i % 2 ? -0.18f : 0.18f;
    return wavFile(samples);
}

} // namespace tessaly::demo
