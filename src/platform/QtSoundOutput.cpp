#include "platform/QtSoundOutput.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <algorithm>
#include <cmath>

namespace tessaly {

namespace {

// The clip's value for output channel `channel` at a fractional source frame.
float sampleAt(const DecodedAudio& audio, double position, int channel, int outputChannels)
{
    const qint64 last = audio.frames() - 1;
    const auto first = std::min(qint64(position), last);
    const qint64 second = std::min(first + 1, last);
    const float weight = float(position - double(first));
    const auto value = [&](qint64 frame) {
        const float* samples = audio.samples.data() + frame * audio.channels;
        if (audio.channels == 1)
            return samples[0];
        if (outputChannels == 1) {
            float sum = 0;
            for (int c = 0; c < audio.channels; ++c)
                sum += samples[c];
            return sum / float(audio.channels);
        }
        return channel < audio.channels ? samples[channel] : 0.0f;
    };
    return value(first) * (1 - weight) + value(second) * weight;
}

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

QtSoundOutput::QtSoundOutput(QObject* parent) : QObject(parent) {}

QtSoundOutput::~QtSoundOutput() { stop(); }

QByteArray QtSoundOutput::toDeviceFormat(const DecodedAudio& audio, const QAudioFormat& format)
{
    QByteArray out;
    if (audio.frames() == 0 || audio.sampleRate <= 0 || format.sampleRate() <= 0 || format.channelCount() <= 0)
        return out;
    const double step = double(audio.sampleRate) / format.sampleRate();
    const auto frames = qint64(std::ceil(double(audio.frames()) / step));
    out.reserve(qsizetype(frames) * format.bytesPerFrame());
    for (qint64 frame = 0; frame < frames; ++frame) {
        const double position = double(frame) * step;
        for (int channel = 0; channel < format.channelCount(); ++channel)
            appendSample(out, sampleAt(audio, position, channel, format.channelCount()), format.sampleFormat());
    }
    return out;
}

void QtSoundOutput::playFile(const QString& path)
{
    stop();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const std::optional<DecodedAudio> audio = decodeWav(file.readAll());
    if (!audio || audio->frames() == 0)
        return;

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(audio->sampleRate);
    format.setChannelCount(audio->channels);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    if (!format.isValid())
        return;

    buffer_.setData(toDeviceFormat(*audio, format));
    buffer_.open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->start(&buffer_);
    // A device that cannot be opened means there is no sound here; stay quiet.
    if (sink_->error() == QAudio::OpenError)
        stop();
}

void QtSoundOutput::stop()
{
    if (sink_) {
        sink_->reset();
        sink_->stop();
        sink_.reset();
    }
    buffer_.close();
    buffer_.setData(QByteArray());
}

} // namespace tessaly
