#include "audio/SentenceAudio.h"

#include <QFile>
#include <sndfile.h>

#include <algorithm>
#include <cmath>

namespace tessaly {

namespace {

std::vector<float> downmixed(const DecodedAudio& audio)
{
    std::vector<float> mono(std::size_t(audio.frames()));
    for (std::size_t frame = 0; frame < mono.size(); ++frame) {
        float sum = 0;
        for (int channel = 0; channel < audio.channels; ++channel)
            sum += audio.samples[frame * std::size_t(audio.channels) + std::size_t(channel)];
        mono[frame] = sum / float(audio.channels);
    }
    return mono;
}

// Linear interpolation is plenty for speech clips recorded at nearby rates.
std::vector<float> resampled(const std::vector<float>& samples, int fromRate, int toRate)
{
    if (fromRate == toRate || samples.empty())
        return samples;
    const auto frames = std::size_t(std::llround(double(samples.size()) * toRate / fromRate));
    std::vector<float> result(frames);
    const double step = double(fromRate) / toRate;
    for (std::size_t i = 0; i < frames; ++i) {
        const double source = double(i) * step;
        const auto before = std::min(std::size_t(source), samples.size() - 1);
        const std::size_t after = std::min(before + 1, samples.size() - 1);
        const auto weight = float(source - double(before));
        result[i] = samples[before] * (1.0f - weight) + samples[after] * weight;
    }
    return result;
}

} // namespace

DecodedAudio mixSentence(const QList<QByteArray>& clips, int gapMs)
{
    std::vector<std::optional<DecodedAudio>> decoded;
    decoded.reserve(std::size_t(clips.size()));
    for (const QByteArray& clip : clips)
        decoded.push_back(decodeWav(clip));
    const auto first = std::find_if(decoded.begin(), decoded.end(),
                                    [](const auto& clip) { return clip && clip->frames() > 0; });
    DecodedAudio mix;
    if (first == decoded.end())
        return mix;
    mix.sampleRate = (*first)->sampleRate;
    mix.channels = 1;

    const auto startOf = [&](std::size_t index) {
        return std::size_t(std::llround(double(index) * std::max(0, gapMs) * mix.sampleRate / 1000.0));
    };
    for (std::size_t index = 0; index < decoded.size(); ++index) {
        const std::size_t start = startOf(index);
        std::vector<float> samples;
        if (decoded[index] && decoded[index]->channels > 0)
            samples = resampled(downmixed(*decoded[index]), decoded[index]->sampleRate, mix.sampleRate);
        const bool last = index + 1 == decoded.size();
        const std::size_t length = last ? samples.size() : std::min(samples.size(), startOf(index + 1) - start);
        mix.samples.resize(std::max(mix.samples.size(), last ? start + length : startOf(index + 1)));
        std::copy_n(samples.begin(), length, mix.samples.begin() + std::ptrdiff_t(start));
    }
    return mix;
}

bool writePcm16Wav(const QString& path, const DecodedAudio& audio, QString& error)
{
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file) {
        error = QString::fromUtf8(sf_strerror(nullptr));
        return false;
    }
    sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    const auto frames = sf_count_t(audio.samples.size());
    const bool written = sf_writef_float(file, audio.samples.data(), frames) == frames;
    if (!written)
        error = QString::fromUtf8(sf_strerror(file));
    sf_close(file);
    return written;
}

} // namespace tessaly
