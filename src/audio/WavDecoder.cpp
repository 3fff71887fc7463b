/*
 * Decodes a whole WAV by reading a WavStream in fixed chunks and appending them to one interleaved
 * sample vector.
 */
#include "audio/WavDecoder.h"

#include "audio/WavStream.h"

namespace tessaly {

std::optional<DecodedAudio> decodeWav(const QByteArray& bytes)
{
    const std::unique_ptr<WavStream> stream = WavStream::open(bytes);
    if (!stream)
        return std::nullopt;
    DecodedAudio audio;
    audio.sampleRate = stream->sampleRate();
    audio.channels = stream->channels();
    constexpr qint64 kChunkFrames = 8192;
    std::vector<float> chunk(std::size_t(kChunkFrames) * std::size_t(audio.channels));
    qint64 read = 0;
    // read counts frames, so read × channels samples are copied, and a short last chunk copies
    // only its frames. A stream with no frames still gives a valid, empty result.
    while ((read = stream->read(chunk.data(), kChunkFrames)) > 0)
        audio.samples.insert(audio.samples.end(), chunk.begin(), chunk.begin() + read * audio.channels);
    return audio;
}

} // namespace tessaly
