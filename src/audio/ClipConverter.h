#pragma once

#include "audio/WavStream.h"
#include "platform/ClipSource.h"

#include <memory>
#include <vector>

namespace tessaly {

class RateConverter;
class TempoStretch;

// How a clip is changed on its way to the device: a fixed gain (to level its
// loudness) and a tempo that keeps its pitch.
struct ClipShape {
    float gain = 1.0f;
    double tempo = 1.0;
};

// Converts a recording to a device's format: its loudness and tempo as shaped,
// its rate (band-limited), channel count (mono spread to every channel, extra
// channels mixed down or left silent) and sample format. It decodes only as
// far as it has been read, so a long recording costs neither a long wait
// before it sounds nor memory for all of its samples.
class ClipConverter : public ClipSource {
public:
    explicit ClipConverter(std::unique_ptr<WavStream> stream, ClipShape shape = {});
    ~ClipConverter() override;
    // A converter for the bytes of a recording, played as recorded or as
    // shaped; nullptr when they are not audio.
    static std::unique_ptr<ClipSource> open(const QByteArray& bytes);
    static std::unique_ptr<ClipSource> openShaped(const QByteArray& bytes, ClipShape shape);

    int sampleRate() const override { return stream_ ? stream_->sampleRate() : 0; }
    int channels() const override { return stream_ ? stream_->channels() : 0; }
    void setOutputFormat(const QAudioFormat& format) override;
    qint64 read(char* data, qint64 maxSize) override;
    bool atEnd() const override;
    // The samples decoded so far that were not numbers, heard as silence (see WavStream::read).
    qint64 silencedSamples() const { return stream_ ? stream_->silencedSamples() : 0; }

private:
    // Decodes and shapes about as much of the recording as gives `frames`
    // more device frames; at its end, lets the stages' tails out and marks
    // the source ended.
    void processChunk(qint64 frames);
    qint64 readyFrames() const;
    float readyValue(qint64 frame, int outputChannel) const;

    std::unique_ptr<WavStream> stream_;
    ClipShape shape_;
    QAudioFormat format_;
    std::unique_ptr<TempoStretch> stretch_; // none at tempo 1
    std::unique_ptr<RateConverter> rate_;   // none when the rates match
    std::vector<float> ready_; // shaped frames at the device rate, in the clip's channels
    std::size_t readyStart_ = 0; // the first sample of ready_ not yet read
    bool sourceEnded_ = true;
};

} // namespace tessaly
