/*
 * Stretches a clip's frames in tempo through SoundTouch. Input is fed as it arrives. On the last
 * call, the output is flushed and trimmed to the input length divided by the tempo.
 */
#include "audio/TempoStretch.h"

#include <soundtouch/SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace tessaly {

namespace {
constexpr uint kReceiveFrames = 4096;
} // namespace

TempoStretch::TempoStretch(int channels, int sampleRate, double tempo)
    : touch_(std::make_unique<soundtouch::SoundTouch>()), channels_(channels), tempo_(tempo)
{
    touch_->setChannels(uint(channels));
    touch_->setSampleRate(uint(sampleRate));
    touch_->setTempo(tempo);
}

TempoStretch::~TempoStretch() = default;

void TempoStretch::process(const float* in, qint64 frames, bool last, std::vector<float>& out)
{
    if (frames > 0) {
        touch_->putSamples(in, uint(frames));
        taken_ += frames;
    }
    if (last)
        touch_->flush();
    // Flushing pads with silence; the clip ends where its stretched length does.
    const qint64 length = last ? qint64(std::llround(double(taken_) / tempo_)) : -1;
    std::vector<float> buffer(std::size_t(kReceiveFrames) * std::size_t(channels_));
    // Drains everything SoundTouch has ready, one buffer of kReceiveFrames at a time, because a
    // single call can produce more than one buffer.
    for (uint received; (received = touch_->receiveSamples(buffer.data(), kReceiveFrames)) > 0;) {
        qint64 kept = received;
        if (length >= 0)
            kept = std::clamp<qint64>(length - given_, 0, received);
        out.insert(out.end(), buffer.begin(), buffer.begin() + kept * channels_);
        given_ += kept;
    }
}

} // namespace tessaly
