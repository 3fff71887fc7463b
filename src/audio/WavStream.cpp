#include "audio/WavStream.h"

#include "audio/SndfileDevice.h"

#include <QBuffer>
#include <cmath>
#include <vector>

namespace tessaly {

// The recording's bytes and the libsndfile handle reading them.
struct WavStream::Source {
    QByteArray bytes;
    QBuffer buffer{&bytes};
    SNDFILE* handle = nullptr;
};

std::unique_ptr<WavStream> WavStream::open(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    auto source = std::make_unique<Source>();
    source->bytes = bytes;
    source->buffer.open(QIODevice::ReadOnly);
    SF_VIRTUAL_IO io = sndfileDeviceIo();
    SF_INFO info{};
    source->handle = sf_open_virtual(&io, SFM_READ, &info, &source->buffer);
    if (!source->handle)
        return nullptr;
    std::unique_ptr<WavStream> stream(new WavStream(std::move(source)));
    if (info.frames < 1 || info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinSampleRate
        || info.samplerate > kMaxSampleRate)
        return nullptr;
    stream->sampleRate_ = info.samplerate;
    stream->channels_ = info.channels;
    stream->frames_ = info.frames;
    const int subtype = info.format & SF_FORMAT_SUBMASK;
    stream->floatingPoint_ = subtype == SF_FORMAT_FLOAT || subtype == SF_FORMAT_DOUBLE;
    return stream;
}

WavStream::WavStream(std::unique_ptr<Source> source) : source_(std::move(source)) {}

WavStream::~WavStream()
{
    if (source_ && source_->handle)
        sf_close(source_->handle);
}

qint64 WavStream::read(float* out, qint64 frames)
{
    // Read until the end rather than trusting the header's frame count, which
    // a damaged file may overstate.
    const sf_count_t read = sf_readf_float(source_->handle, out, frames);
    if (read <= 0)
        return 0;
    for (float* sample = out; sample != out + read * channels_; ++sample) {
        if (!std::isfinite(*sample)) {
            *sample = 0.0f;
            ++silencedSamples_;
        }
    }
    return read;
}

bool isReadableAudio(const QByteArray& bytes)
{
    const std::unique_ptr<WavStream> stream = WavStream::open(bytes);
    if (!stream)
        return false;
    float frame[kMaxChannels];
    return stream->read(frame, 1) == 1;
}

qint64 nonFiniteSamples(const QByteArray& bytes)
{
    constexpr qint64 kChunkFrames = 4096;
    // Integer and compressed encodings need no decoding to know: every click
    // of a play button asks this before the clip plays.
    const std::unique_ptr<WavStream> stream = WavStream::open(bytes);
    if (!stream || !stream->floatingPoint())
        return 0;
    std::vector<float> chunk(std::size_t(kChunkFrames * stream->channels()));
    while (stream->read(chunk.data(), kChunkFrames) > 0) {
    }
    return stream->silencedSamples();
}

} // namespace tessaly
