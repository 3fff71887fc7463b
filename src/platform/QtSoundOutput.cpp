#include "platform/QtSoundOutput.h"

#include "platform/ClipDevice.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>

namespace tessaly {

QtSoundOutput::QtSoundOutput(ClipOpener openClip, QObject* parent)
    : QObject(parent), openClip_(std::move(openClip)) {}

QtSoundOutput::~QtSoundOutput() { stop(); }

void QtSoundOutput::playFile(const QString& path)
{
    stop();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    std::unique_ptr<ClipSource> clip = openClip_(file.readAll());
    if (!clip)
        return;

    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return;
    QAudioFormat format;
    format.setSampleRate(clip->sampleRate());
    format.setChannelCount(clip->channels());
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format))
        format = device.preferredFormat();
    if (!format.isValid())
        return;

    clip_ = std::make_unique<ClipDevice>(std::move(clip), format);
    clip_->open(QIODevice::ReadOnly);
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->start(clip_.get());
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
    clip_.reset();
}

} // namespace tessaly
