#pragma once

// Writes WAV clips with libsndfile, in any encoding it can write, so that the
// audio tests build their own recordings instead of shipping sample files.

#include "audio/DecodedAudio.h"
#include "audio/WavEncoder.h"
#include "audio/WavStream.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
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

// The bytes of a WAV file holding `samples` (interleaved) in `format`; empty
// when libsndfile refuses the combination.
inline QByteArray makeWav(int format, int sampleRate, int channels, const std::vector<float>& samples)
{
    return encodeWav(format, sampleRate, channels, samples);
}

// A canonical 44-byte WAV header as a damaged or hostile file may write it,
// followed by `dataBytes` bytes of a quiet pattern: every field is taken as
// given, however absurd.
struct WavHeader {
    quint16 formatTag = 1; // PCM
    quint16 channels = 1;
    quint32 sampleRate = 8000;
    quint16 bitsPerSample = 16;
    quint32 dataBytes = 200;
    std::optional<quint32> declaredDataBytes; // the size the header claims, when not the real one
};

inline QByteArray handMadeWav(const WavHeader& h)
{
    const auto le16 = [](QByteArray& out, quint16 v) { out.append(char(v & 0xff)).append(char(v >> 8)); };
    const auto le32 = [&](QByteArray& out, quint32 v) { le16(out, quint16(v & 0xffff)); le16(out, quint16(v >> 16)); };
    const quint32 declared = h.declaredDataBytes.value_or(h.dataBytes);
    const auto blockAlign = quint16(h.channels * ((h.bitsPerSample + 7) / 8));
    QByteArray out("RIFF");
    le32(out, 36 + declared);
    out.append("WAVEfmt ");
    le32(out, 16);
    le16(out, h.formatTag);
    le16(out, h.channels);
    le32(out, h.sampleRate);
    le32(out, h.sampleRate * blockAlign);
    le16(out, blockAlign);
    le16(out, h.bitsPerSample);
    out.append("data");
    le32(out, declared);
    for (quint32 i = 0; i < h.dataBytes; ++i)
        out.append(char((i * 37) & 0x0f));
    return out;
}

// Every sample of a recording, read to its end; nullopt when it is not audio.
inline std::optional<DecodedAudio> decodeWav(const QByteArray& bytes)
{
    const std::unique_ptr<WavStream> stream = WavStream::open(bytes);
    if (!stream)
        return std::nullopt;
    DecodedAudio audio{stream->sampleRate(), stream->channels(), {}};
    std::vector<float> chunk(std::size_t(8192 * audio.channels));
    for (qint64 read = 0; (read = stream->read(chunk.data(), 8192)) > 0;)
        audio.samples.insert(audio.samples.end(), chunk.begin(), chunk.begin() + read * audio.channels);
    return audio;
}

} // namespace tessaly::test
