/*
 * Converts a WAV recording into bytes in a device's audio format, decoding only as much as each
 * read asks for. `read` calls `processChunk` until enough frames are ready. Each chunk from the
 * `WavStream` gets the gain, then the tempo stretch if the tempo is not 1, then the rate
 * conversion if the rates differ, and lands in `ready_` at the device rate in the clip's own
 * channels. `read` then maps those samples onto the device's channels with `readyValue` and
 * encodes each one with `appendSample`. `setOutputFormat` must come before any read: until then
 * `sourceEnded_` is true and the frame size is zero, so `read` returns 0.
 */
#include "audio/ClipConverter.h"

#include "audio/RateConverter.h"
#include "audio/TempoStretch.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessaly {

namespace {

// Source frames decoded at once: enough to keep the stages busy, and no more
// than a device asks for, so the first samples of a clip come quickly.
constexpr qint64 kMinChunkFrames = 256;
// Decoded chunks are clamped to these bounds. A device asking for 100 frames at the clip's own
// rate still gets 256 decoded. One asking for 10000 gets 4096, and `read` loops for the rest.
constexpr qint64 kMaxChunkFrames = 4096;

// Clamping first keeps the integer casts in range. UInt8 is offset binary (-1 gives 1, 0 gives
// 128, 1 gives 255), and Int16 maps -1 to -32767. Int32 is scaled in double because a float cannot
// hold 2147483647 exactly. Samples are written in the machine's byte order.
void appendSample(QByteArray& out, float value, QAudioFormat::SampleFormat format)
{
    value = std::clamp(value, -1.0f, 1.0f);
    switch (format) {
    case QAudioFormat::UInt8:
        out.append(char(quint8(std::lround(value * 127.0f) + 128)));
        break;
    case QAudioFormat::Int16: {
        const auto sample = qint16(std::lround(value * 32767.0f));
        out.append(reinterpret_cast<const char*>(&sample), sizeof sample);
        break;
    }
    case QAudioFormat::Int32: {
        const auto sample = qint32(std::llround(double(value) * 2147483647.0));
        out.append(reinterpret_cast<const char*>(&sample), sizeof sample);
        break;
    }
    case QAudioFormat::Float:
        out.append(reinterpret_cast<const char*>(&value), sizeof value);
        break;
    default:
        break;
    }
}

} // namespace

ClipConverter::ClipConverter(std::unique_ptr<WavStream> stream, ClipShape shape)
    : stream_(std::move(stream)), shape_(shape)
{
}

ClipConverter::~ClipConverter() = default;

// The default shape (gain 1, tempo 1) creates no stretch stage, so only rate, channels and sample
// format change.
std::unique_ptr<ClipSource> ClipConverter::open(const QByteArray& bytes) { return openShaped(bytes, ClipShape{}); }

// Returns nullptr when `WavStream` rejects the bytes, so callers can tell non-audio apart from an
// empty clip.
std::unique_ptr<ClipSource> ClipConverter::openShaped(const QByteArray& bytes, ClipShape shape)
{
    std::unique_ptr<WavStream> stream = WavStream::open(bytes);
    if (!stream)
        return nullptr;
    return std::make_unique<ClipConverter>(std::move(stream), shape);
}

// Any format change drops unread samples and rebuilds both stages, but the stream keeps its
// position, so playback resumes from where decoding had reached. A format with no channels, no
// frame size or no rate leaves the converter ended, so `atEnd` is true at once.
void ClipConverter::setOutputFormat(const QAudioFormat& format)
{
    format_ = format;
    ready_.clear();
    readyStart_ = 0;
    stretch_.reset();
    rate_.reset();
    sourceEnded_ = !stream_ || format_.channelCount() <= 0 || format_.bytesPerFrame() <= 0
                   || format_.sampleRate() <= 0;
    if (sourceEnded_)
        return;
    if (shape_.tempo != 1.0)
        stretch_ = std::make_unique<TempoStretch>(stream_->channels(), stream_->sampleRate(), shape_.tempo);
    if (format_.sampleRate() != stream_->sampleRate()) {
        rate_ = std::make_unique<RateConverter>(stream_->channels(), stream_->sampleRate(), format_.sampleRate());
        // Rates too far apart to convert are not played at a wrong speed.
        if (!rate_->isValid())
            sourceEnded_ = true;
    }
}

// Counts frames in the clip's channels: 6 unread floats of a stereo clip are 3 frames, whatever
// the device's channel count.
qint64 ClipConverter::readyFrames() const
{
    return stream_ ? qint64(ready_.size() - readyStart_) / stream_->channels() : 0;
}

// True only once the stream is exhausted and every converted frame has been handed out.
bool ClipConverter::atEnd() const { return sourceEnded_ && readyFrames() == 0; }

void ClipConverter::processChunk(qint64 wanted)
{
    const int channels = stream_->channels();
    // What was read already goes before more is added.
    ready_.erase(ready_.begin(), ready_.begin() + std::ptrdiff_t(readyStart_));
    readyStart_ = 0;

    // Source frames per device frame. A 44100 Hz clip played at tempo 1.25 on a 48000 Hz device
    // gives 44100/48000 × 1.25 ≈ 1.148, so wanting 1000 frames decodes ceil(1148.4) = 1149.
    const double sourcePerOutput = double(stream_->sampleRate()) / format_.sampleRate() * shape_.tempo;
    const qint64 chunkFrames =
        std::clamp(qint64(std::ceil(double(wanted) * sourcePerOutput)), kMinChunkFrames, kMaxChunkFrames);
    std::vector<float> chunk(std::size_t(chunkFrames * channels));
    qint64 frames = stream_->read(chunk.data(), chunkFrames);
    // The empty final chunk still passes through both stages with `last` set, so the stages
    // release the samples they still hold.
    const bool last = frames == 0;
    chunk.resize(std::size_t(frames * channels));
    if (shape_.gain != 1.0f) {
        for (float& sample : chunk)
            sample *= shape_.gain;
    }
    if (stretch_) {
        std::vector<float> stretched;
        stretch_->process(chunk.data(), frames, last, stretched);
        chunk = std::move(stretched);
        // Stretching changes the frame count, so the count is taken again from what came out.
        frames = qint64(chunk.size()) / channels;
    }
    if (rate_)
        rate_->process(chunk.data(), frames, last, ready_);
    else
        ready_.insert(ready_.end(), chunk.begin(), chunk.end());
    if (last)
        sourceEnded_ = true;
}

// A mono clip gives the same sample on every device channel. A multichannel clip on a mono device
// is averaged: stereo (0.4, 0.2) gives 0.3. Otherwise channels match by index, and device channels
// beyond the clip's are silent.
float ClipConverter::readyValue(qint64 frame, int outputChannel) const
{
    const int channels = stream_->channels();
    const float* samples = ready_.data() + readyStart_ + std::size_t(frame * channels);
    if (channels == 1)
        return samples[0];
    if (format_.channelCount() == 1) {
        float sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += samples[c];
        return sum / float(channels);
    }
    return outputChannel < channels ? samples[outputChannel] : 0.0f;
}

qint64 ClipConverter::read(char* data, qint64 maxSize)
{
    const int frameBytes = format_.bytesPerFrame();
    if (frameBytes <= 0 || !stream_)
        return 0;
    // Only whole frames are written: 4100 bytes at 4 bytes per frame is 1025 frames, and the last
    // 0 bytes of a partial frame are left unused.
    const qint64 wanted = maxSize / frameBytes;
    while (readyFrames() < wanted && !sourceEnded_)
        processChunk(wanted - readyFrames());
    // Fewer frames than wanted come back only after the source has ended. Once everything has been
    // read the result is 0.
    const qint64 frames = std::min(wanted, readyFrames());
    QByteArray out;
    out.reserve(qsizetype(frames * frameBytes));
    for (qint64 frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < format_.channelCount(); ++channel)
            appendSample(out, readyValue(frame, channel), format_.sampleFormat());
    }
    // Advances by samples in the clip's channels, since that is how `ready_` is laid out.
    readyStart_ += std::size_t(frames * stream_->channels());
    std::memcpy(data, out.constData(), std::size_t(out.size()));
    return out.size();
}

} // namespace tessaly
