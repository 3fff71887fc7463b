#include "audio/ClipConverter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessaly {

namespace {

constexpr qint64 kChunkFrames = 4096;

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

ClipConverter::ClipConverter(std::unique_ptr<WavStream> stream) : stream_(std::move(stream)) {}

std::unique_ptr<ClipSource> ClipConverter::open(const QByteArray& bytes)
{
    std::unique_ptr<WavStream> stream = WavStream::open(bytes);
    if (!stream)
        return nullptr;
    return std::make_unique<ClipConverter>(std::move(stream));
}

void ClipConverter::setOutputFormat(const QAudioFormat& format)
{
    format_ = format;
    if (stream_ && format_.sampleRate() > 0)
        step_ = double(stream_->sampleRate()) / format_.sampleRate();
    sourceEnded_ = !stream_ || format_.channelCount() <= 0 || format_.bytesPerFrame() <= 0;
}

qint64 ClipConverter::windowEnd() const
{
    return windowStart_ + (stream_ ? qint64(window_.size()) / stream_->channels() : 0);
}

bool ClipConverter::atEnd() const
{
    return sourceEnded_ && qint64(double(nextOutput_) * step_) >= windowEnd();
}

bool ClipConverter::haveFrame(qint64 index)
{
    while (index >= windowEnd()) {
        if (sourceEnded_)
            return false;
        const int channels = stream_->channels();
        // Frames before the current output position are never needed again;
        // when the output runs ahead of what was decoded, the whole window goes.
        const qint64 keepFrom =
            std::min(windowEnd(), std::max(windowStart_, qint64(double(nextOutput_) * step_)));
        window_.erase(window_.begin(), window_.begin() + (keepFrom - windowStart_) * channels);
        windowStart_ = keepFrom;
        const std::size_t held = window_.size();
        window_.resize(held + std::size_t(kChunkFrames * channels));
        const qint64 read = stream_->read(window_.data() + held, kChunkFrames);
        window_.resize(held + std::size_t(read * channels));
        if (read == 0)
            sourceEnded_ = true;
    }
    return true;
}

float ClipConverter::sourceValue(qint64 frame, int outputChannel) const
{
    const int channels = stream_->channels();
    const float* samples = window_.data() + (frame - windowStart_) * channels;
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
    if (frameBytes <= 0)
        return 0;
    QByteArray out;
    out.reserve(qsizetype(maxSize));
    for (qint64 frames = maxSize / frameBytes; frames > 0; --frames) {
        const double position = double(nextOutput_) * step_;
        const auto first = qint64(position);
        if (!haveFrame(first))
            break;
        const qint64 second = haveFrame(first + 1) ? first + 1 : first;
        const auto weight = float(position - double(first));
        for (int channel = 0; channel < format_.channelCount(); ++channel) {
            const float value =
                sourceValue(first, channel) * (1 - weight) + sourceValue(second, channel) * weight;
            appendSample(out, value, format_.sampleFormat());
        }
        ++nextOutput_;
    }
    std::memcpy(data, out.constData(), std::size_t(out.size()));
    return out.size();
}

} // namespace tessaly
