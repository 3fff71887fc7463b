#include "audio/SentenceAudio.h"

#include "audio/ClipConverter.h"
#include "audio/WavEncoder.h"
#include "audio/WavStream.h"
#include "base/Error.h"

#include <QSaveFile>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tessaly {

namespace {

// One clip as mono samples at `rate`, converted the way a sound device is fed.
std::vector<float> monoAt(const QByteArray& clip, int rate)
{
    QAudioFormat format;
    format.setSampleRate(rate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Float);
    ClipConverter converter(WavStream::open(clip));
    converter.setOutputFormat(format);
    std::vector<float> samples;
    constexpr qint64 kPieceFrames = 1 << 14;
    for (;;) {
        const std::size_t held = samples.size();
        samples.resize(held + std::size_t(kPieceFrames));
        const qint64 bytes = converter.read(reinterpret_cast<char*>(samples.data() + held),
                                            kPieceFrames * qint64(sizeof(float)));
        samples.resize(held + std::size_t(bytes) / sizeof(float));
        if (bytes == 0)
            return samples;
    }
}

// The rate of the first clip that holds any sound.
int firstClipRate(const QList<QByteArray>& clips)
{
    for (const QByteArray& clip : clips) {
        const std::unique_ptr<WavStream> stream = WavStream::open(clip);
        if (!stream)
            continue;
        std::vector<float> frame(std::size_t(stream->channels()));
        if (stream->read(frame.data(), 1) > 0)
            return stream->sampleRate();
    }
    return 0;
}

} // namespace

DecodedAudio mixSentence(const QList<QByteArray>& clips, int gapMs)
{
    DecodedAudio mix;
    mix.sampleRate = firstClipRate(clips);
    if (mix.sampleRate == 0)
        return mix;
    mix.channels = 1;

    const auto startOf = [&](qsizetype index) {
        return std::size_t(std::llround(double(index) * std::max(0, gapMs) * mix.sampleRate / 1000.0));
    };
    for (qsizetype index = 0; index < clips.size(); ++index) {
        const std::size_t start = startOf(index);
        const std::vector<float> samples = monoAt(clips[index], mix.sampleRate);
        const bool last = index + 1 == clips.size();
        const std::size_t length = last ? samples.size() : std::min(samples.size(), startOf(index + 1) - start);
        mix.samples.resize(std::max(mix.samples.size(), last ? start + length : startOf(index + 1)));
        std::copy_n(samples.begin(), length, mix.samples.begin() + std::ptrdiff_t(start));
    }
    return mix;
}

void writePcm16Wav(const QString& path, const DecodedAudio& audio)
{
    const QByteArray bytes = encodeWav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, audio.sampleRate, 1, audio.samples);
    QSaveFile file(path);
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        throw FileError(QStringLiteral("cannot write %1: %2")
                            .arg(path, bytes.isEmpty() ? QStringLiteral("cannot encode the audio") : file.errorString()));
    }
}

} // namespace tessaly
