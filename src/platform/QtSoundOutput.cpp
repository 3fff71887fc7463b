#include "platform/QtSoundOutput.h"

#include "platform/ClipDevice.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>

namespace tessaly {

namespace {
// Covers the server's own latency after the sink's buffer has been taken.
constexpr int kTailMarginMs = 100;
} // namespace

QtSoundOutput::QtSoundOutput(ClipOpener openClip, QObject* parent)
    : QObject(parent), openClip_(std::move(openClip))
{
    tailTimer_.setSingleShot(true);
    connect(&tailTimer_, &QTimer::timeout, this, [this] {
        stop();
        emit finished();
    });
}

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
    connect(sink_.get(), &QAudioSink::stateChanged, this, &QtSoundOutput::onStateChanged);
    sink_->start(clip_.get());
    // A device that cannot be opened means there is no sound here; stay quiet.
    if (sink_->error() == QAudio::OpenError)
        stop();
}

void QtSoundOutput::onStateChanged()
{
    if (!sink_ || sink_->state() != QAudio::IdleState || !clip_->atEnd() || tailTimer_.isActive())
        return;
    // The clip has run out; what the sink last took is still being played, so
    // the stream is closed only once that has been heard.
    const qint64 buffered = qMax(0, sink_->bufferSize() - sink_->bytesFree());
    tailTimer_.start(int(sink_->format().durationForBytes(int(buffered)) / 1000) + kTailMarginMs);
}

void QtSoundOutput::stop()
{
    tailTimer_.stop();
    if (sink_) {
        sink_->reset();
        sink_->stop();
        sink_.reset();
    }
    clip_.reset();
}

} // namespace tessaly
