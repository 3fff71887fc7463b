#include "platform/QtSoundOutput.h"

#include "platform/ClipDevice.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>

namespace tessaly {

namespace {
// The stream's buffer: small, so a click is heard at once and a cut clip
// stops soon; topped up often enough that it never runs dry while a clip plays.
constexpr qint64 kBufferUs = 40000;
constexpr int kFeedIntervalMs = 10;
// Covers the server's own latency after the sink's buffer has been taken.
constexpr int kTailMarginMs = 100;
} // namespace

QtSoundOutput::QtSoundOutput(ClipOpener openClip, QObject* parent, int keepReadyMs)
    : QObject(parent), openClip_(std::move(openClip)), keepReadyMs_(keepReadyMs)
{
    feedTimer_.setTimerType(Qt::PreciseTimer);
    feedTimer_.setInterval(kFeedIntervalMs);
    connect(&feedTimer_, &QTimer::timeout, this, &QtSoundOutput::feed);
    tailTimer_.setSingleShot(true);
    connect(&tailTimer_, &QTimer::timeout, this, [this] {
        endClip();
        emit finished();
    });
    idleTimer_.setSingleShot(true);
    connect(&idleTimer_, &QTimer::timeout, this, &QtSoundOutput::closeStream);
}

QtSoundOutput::~QtSoundOutput() { stop(); }

SoundStart QtSoundOutput::playFile(const QString& path)
{
    endClip();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return SoundStart::NothingToPlay;
    std::unique_ptr<ClipSource> clip = openClip_(file.readAll());
    if (!clip)
        return SoundStart::NothingToPlay;
    if (!openStream())
        return SoundStart::NoDevice;
    idleTimer_.stop();
    clip_ = std::make_unique<ClipDevice>(std::move(clip), sink_->format());
    clip_->open(QIODevice::ReadOnly);
    feed();
    if (clip_)
        feedTimer_.start();
    // A first write the server refused closed the stream.
    return sink_ ? SoundStart::Playing : SoundStart::NoDevice;
}

bool QtSoundOutput::openStream()
{
    // A stream the server dropped (a restart) is opened afresh.
    if (sink_ && sink_->state() != QAudio::StoppedState)
        return true;
    closeStream();
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    // The device's own format: the server then passes the samples on as they are.
    const QAudioFormat format = device.preferredFormat();
    if (!format.isValid())
        return false;
    sink_ = std::make_unique<QAudioSink>(device, format);
    sink_->setBufferSize(format.bytesForDuration(kBufferUs));
    stream_ = sink_->start();
    // A device that cannot be opened means there is no sound here; stay quiet.
    if (!stream_ || sink_->error() == QAudio::OpenError) {
        closeStream();
        return false;
    }
    return true;
}

void QtSoundOutput::closeStream()
{
    idleTimer_.stop();
    if (sink_) {
        sink_->stop();
        sink_.reset();
    }
    stream_ = nullptr;
}

void QtSoundOutput::feed()
{
    if (!clip_ || !sink_)
        return;
    const int frameBytes = sink_->format().bytesPerFrame();
    const qint64 free = sink_->bytesFree() / frameBytes * frameBytes;
    if (free <= 0)
        return;
    QByteArray samples = clip_->read(free);
    if (clip_->atEnd()) {
        feedTimer_.stop();
        const char silence = sink_->format().sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : '\0';
        samples.append(QByteArray(free - samples.size(), silence));
        // The buffer is now full: the clip's end is heard once all of it has been.
        tailTimer_.start(int(sink_->format().durationForBytes(int(sink_->bufferSize())) / 1000) + kTailMarginMs);
    }
    if (!samples.isEmpty() && stream_->write(samples) < 0) {
        // The server went away: nothing more can be heard of this clip.
        endClip();
        closeStream();
    }
}

void QtSoundOutput::endClip()
{
    feedTimer_.stop();
    tailTimer_.stop();
    clip_.reset();
    if (sink_)
        idleTimer_.start(keepReadyMs_);
}

void QtSoundOutput::stop()
{
    endClip();
    closeStream();
}

} // namespace tessaly
