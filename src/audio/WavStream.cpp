#include "audio/WavStream.h"

#include <sndfile.h>

#include <algorithm>

namespace tessaly {

// The recording's bytes with a read position, for libsndfile's virtual I/O.
struct WavStream::Source {
    QByteArray bytes;
    sf_count_t position = 0;
    SNDFILE* file = nullptr;

    static sf_count_t length(void* data) { return static_cast<Source*>(data)->bytes.size(); }

    static sf_count_t seek(sf_count_t offset, int whence, void* data)
    {
        auto* source = static_cast<Source*>(data);
        const sf_count_t size = source->bytes.size();
        sf_count_t target = offset;
        if (whence == SEEK_CUR)
            target = source->position + offset;
        else if (whence == SEEK_END)
            target = size + offset;
        if (target < 0)
            return -1;
        source->position = std::min(target, size);
        return source->position;
    }

    static sf_count_t read(void* buffer, sf_count_t count, void* data)
    {
        auto* source = static_cast<Source*>(data);
        const sf_count_t available = std::max<sf_count_t>(0, source->bytes.size() - source->position);
        const sf_count_t taken = std::min(count, available);
        std::copy_n(source->bytes.constData() + source->position, taken, static_cast<char*>(buffer));
        source->position += taken;
        return taken;
    }

    static sf_count_t write(const void*, sf_count_t, void*) { return 0; }

    static sf_count_t tell(void* data) { return static_cast<Source*>(data)->position; }
};

std::unique_ptr<WavStream> WavStream::open(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    auto source = std::make_unique<Source>();
    source->bytes = bytes;
    SF_VIRTUAL_IO io{Source::length, Source::seek, Source::read, Source::write, Source::tell};
    SF_INFO info{};
    source->file = sf_open_virtual(&io, SFM_READ, &info, source.get());
    if (!source->file)
        return nullptr;
    std::unique_ptr<WavStream> stream(new WavStream(std::move(source)));
    if (info.frames < 1 || info.channels < 1 || info.channels > kMaxChannels || info.samplerate < kMinSampleRate
        || info.samplerate > kMaxSampleRate)
        return nullptr;
    stream->sampleRate_ = info.samplerate;
    stream->channels_ = info.channels;
    stream->frames_ = info.frames;
    return stream;
}

WavStream::WavStream(std::unique_ptr<Source> source) : source_(std::move(source)) {}

WavStream::~WavStream()
{
    if (source_ && source_->file)
        sf_close(source_->file);
}

qint64 WavStream::read(float* out, qint64 frames)
{
    // Read until the end rather than trusting the header's frame count, which
    // a damaged file may overstate.
    const sf_count_t read = sf_readf_float(source_->file, out, frames);
    return read > 0 ? read : 0;
}

bool isReadableAudio(const QByteArray& bytes)
{
    const std::unique_ptr<WavStream> stream = WavStream::open(bytes);
    if (!stream)
        return false;
    float frame[kMaxChannels];
    return stream->read(frame, 1) == 1;
}

} // namespace tessaly
