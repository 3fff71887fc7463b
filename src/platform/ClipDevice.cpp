#include "platform/ClipDevice.h"

namespace tessaly {

namespace {
// What the sink is told it may read at once while the clip lasts.
constexpr qint64 kFramesOffered = 4096;
} // namespace

ClipDevice::ClipDevice(std::unique_ptr<ClipSource> source, const QAudioFormat& format, QObject* parent)
    : QIODevice(parent), source_(std::move(source)), format_(format)
{
    if (source_)
        source_->setOutputFormat(format_);
}

bool ClipDevice::atEnd() const { return !source_ || source_->atEnd(); }

qint64 ClipDevice::bytesAvailable() const
{
    return (atEnd() ? 0 : kFramesOffered * format_.bytesPerFrame()) + QIODevice::bytesAvailable();
}

qint64 ClipDevice::readData(char* data, qint64 maxSize)
{
    return source_ ? source_->read(data, maxSize) : 0;
}

} // namespace tessaly
