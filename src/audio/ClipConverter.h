#pragma once

#include "audio/WavStream.h"
#include "platform/ClipSource.h"

#include <memory>
#include <vector>

namespace tessaly {

// Converts a recording to a device's format: its rate (linear interpolation),
// channel count (mono spread to every channel, extra channels mixed down or
// left silent) and sample format. It decodes only as far as it has been read,
// so a long recording costs neither a long wait before it sounds nor memory
// for all of its samples.
class ClipConverter : public ClipSource {
public:
    explicit ClipConverter(std::unique_ptr<WavStream> stream);
    // A converter for the bytes of a recording; nullptr when they are not audio.
    static std::unique_ptr<ClipSource> open(const QByteArray& bytes);

    int sampleRate() const override { return stream_ ? stream_->sampleRate() : 0; }
    int channels() const override { return stream_ ? stream_->channels() : 0; }
    void setOutputFormat(const QAudioFormat& format) override;
    qint64 read(char* data, qint64 maxSize) override;
    bool atEnd() const override;

private:
    // Decodes until source frame `index` is at hand; false past the end.
    bool haveFrame(qint64 index);
    float sourceValue(qint64 frame, int outputChannel) const;
    // One past the source index of the last decoded frame at hand.
    qint64 windowEnd() const;

    std::unique_ptr<WavStream> stream_;
    QAudioFormat format_;
    double step_ = 1.0; // source frames per output frame
    std::vector<float> window_; // decoded source frames still needed, interleaved
    qint64 windowStart_ = 0;    // source index of the window's first frame
    bool sourceEnded_ = true;
    qint64 nextOutput_ = 0;
};

} // namespace tessaly
