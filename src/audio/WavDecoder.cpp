#include "audio/WavDecoder.h"

#include <sndfile.h>

#include <algorithm>

namespace tessaly {

namespace {

// A read-only cursor over the bytes, for libsndfile's virtual I/O.
struct ByteCursor {
    const QByteArray& bytes;
    sf_count_t position = 0;
};

sf_count_t cursorLength(void* data) { return static_cast<ByteCursor*>(data)->bytes.size(); }

sf_count_t cursorSeek(sf_count_t offset, int whence, void* data)
{
    auto* cursor = static_cast<ByteCursor*>(data);
    const sf_count_t size = cursor->bytes.size();
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target = cursor->position + offset;
    else if (whence == SEEK_END)
        target = size + offset;
    if (target < 0)
        return -1;
    cursor->position = std::min(target, size);
    return cursor->position;
}

sf_count_t cursorRead(void* buffer, sf_count_t count, void* data)
{
    auto* cursor = static_cast<ByteCursor*>(data);
    const sf_count_t available = std::max<sf_count_t>(0, cursor->bytes.size() - cursor->position);
    const sf_count_t taken = std::min(count, available);
    std::copy_n(cursor->bytes.constData() + cursor->position, taken, static_cast<char*>(buffer));
    cursor->position += taken;
    return taken;
}

sf_count_t cursorWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t cursorTell(void* data) { return static_cast<ByteCursor*>(data)->position; }

} // namespace

std::optional<DecodedAudio> decodeWav(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return std::nullopt;
    ByteCursor cursor{bytes};
    SF_VIRTUAL_IO io{cursorLength, cursorSeek, cursorRead, cursorWrite, cursorTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &cursor);
    if (!file)
        return std::nullopt;
    if (info.channels <= 0 || info.samplerate <= 0) {
        sf_close(file);
        return std::nullopt;
    }

    DecodedAudio audio;
    audio.sampleRate = info.samplerate;
    audio.channels = info.channels;
    // Read in chunks rather than trusting the header's frame count, which a
    // damaged file may overstate.
    constexpr sf_count_t kChunkFrames = 8192;
    std::vector<float> chunk(std::size_t(kChunkFrames) * std::size_t(info.channels));
    sf_count_t read = 0;
    while ((read = sf_readf_float(file, chunk.data(), kChunkFrames)) > 0)
        audio.samples.insert(audio.samples.end(), chunk.begin(), chunk.begin() + read * info.channels);
    sf_close(file);
    return audio;
}

} // namespace tessaly
