#pragma once

// Writes WAV clips with libsndfile, in any encoding it can write, so that the
// audio tests build their own recordings instead of shipping sample files.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <sndfile.h>
#include <vector>

namespace tessaly::test {

struct WavEncoding {
    const char* name;
    int format; // SF_FORMAT_* container | subtype
    double tolerance; // root-mean-square error allowed after a round trip
};

// Every encoding an old recording may use.
inline const std::vector<WavEncoding>& allWavEncodings()
{
    static const std::vector<WavEncoding> encodings{
        {"pcm_u8", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 0.01},
        {"pcm_16", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1e-4},
        {"pcm_24", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1e-5},
        {"pcm_32", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 1e-6},
        {"float", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 1e-6},
        {"double", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 1e-6},
        {"extensible_pcm_16", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 1e-4},
        {"mu_law", SF_FORMAT_WAV | SF_FORMAT_ULAW, 0.01},
        {"a_law", SF_FORMAT_WAV | SF_FORMAT_ALAW, 0.01},
        {"ima_adpcm", SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 0.05},
        {"ms_adpcm", SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM, 0.02},
        {"gsm610", SF_FORMAT_WAV | SF_FORMAT_GSM610, 0.05},
    };
    return encodings;
}

// A sine tone, interleaved; channel c is shifted by a quarter turn per channel
// so that swapped channels show.
inline std::vector<float> sineTone(int sampleRate, int channels, double seconds, double hertz,
                                   double amplitude = 0.5)
{
    const auto frames = static_cast<std::size_t>(sampleRate * seconds);
    std::vector<float> samples(frames * std::size_t(channels));
    for (std::size_t frame = 0; frame < frames; ++frame) {
        for (int channel = 0; channel < channels; ++channel) {
            const double phase = 2 * std::numbers::pi * hertz * double(frame) / sampleRate
                                 + channel * std::numbers::pi / 2;
            samples[frame * std::size_t(channels) + std::size_t(channel)] = float(amplitude * std::sin(phase));
        }
    }
    return samples;
}

namespace detail {
struct GrowingBytes {
    QByteArray bytes;
    sf_count_t position = 0;
};
inline sf_count_t growingLength(void* data) { return static_cast<GrowingBytes*>(data)->bytes.size(); }
inline sf_count_t growingSeek(sf_count_t offset, int whence, void* data)
{
    auto* file = static_cast<GrowingBytes*>(data);
    file->position = whence == SEEK_SET ? offset : whence == SEEK_CUR ? file->position + offset
                                                                      : file->bytes.size() + offset;
    return file->position;
}
inline sf_count_t growingRead(void* buffer, sf_count_t count, void* data)
{
    auto* file = static_cast<GrowingBytes*>(data);
    const sf_count_t taken = std::max<sf_count_t>(0, std::min<sf_count_t>(count, file->bytes.size() - file->position));
    std::memcpy(buffer, file->bytes.constData() + file->position, std::size_t(taken));
    file->position += taken;
    return taken;
}
inline sf_count_t growingWrite(const void* buffer, sf_count_t count, void* data)
{
    auto* file = static_cast<GrowingBytes*>(data);
    if (file->position + count > file->bytes.size())
        file->bytes.resize(qsizetype(file->position + count));
    std::memcpy(file->bytes.data() + file->position, buffer, std::size_t(count));
    file->position += count;
    return count;
}
inline sf_count_t growingTell(void* data) { return static_cast<GrowingBytes*>(data)->position; }
} // namespace detail

// The bytes of a WAV file holding `samples` (interleaved) in `format`; empty
// when libsndfile refuses the combination.
inline QByteArray makeWav(int format, int sampleRate, int channels, const std::vector<float>& samples)
{
    detail::GrowingBytes file;
    SF_VIRTUAL_IO io{detail::growingLength, detail::growingSeek, detail::growingRead,
                     detail::growingWrite, detail::growingTell};
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* handle = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!handle)
        return {};
    sf_writef_float(handle, samples.data(), sf_count_t(samples.size()) / channels);
    sf_close(handle);
    return file.bytes;
}

} // namespace tessaly::test
