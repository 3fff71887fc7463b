#include "audio/WavStream.h"

#include "audio/MemoryFile.h"

namespace tessaly {

// The recording's bytes and the libsndfile handle reading them.
struct WavStream::Source {
    MemoryFile file;
    SNDFILE* handle = nullptr;
};

std::unique_ptr<WavStream> WavStream::open(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return nullptr;
    auto source = std::make_unique<Source>();
    source->file.bytes = bytes;
    SF_VIRTUAL_IO io = MemoryFile::io();
    SF_INFO info{};
    source->handle = sf_open_virtual(&io, SFM_READ, &info, &source->file);
    if (!source->handle)
        return nullptr;
    std::unique_ptr<WavStream> stream(new WavStream(std::move(source)));
    if (info.channels <= 0 || info.samplerate <= 0)
        return nullptr;
    stream->sampleRate_ = info.samplerate;
    stream->channels_ = info.channels;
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
    return read > 0 ? read : 0;
}

bool isReadableAudio(const QByteArray& bytes) { return WavStream::open(bytes) != nullptr; }

} // namespace tessaly
