#pragma once

#include <QAudioFormat>
#include <QByteArray>
#include <functional>
#include <memory>

namespace tessaly {

// A recording as a sound device takes it: samples in the device's format,
// produced only as far as the device has read.
class ClipSource {
public:
    virtual ~ClipSource() = default;
    // The recording's own rate and channel count, before any conversion.
    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // The format the device takes; set before the first read.
    virtual void setOutputFormat(const QAudioFormat& format) = 0;
    // Up to `maxSize` bytes in that format; 0 once the recording has ended.
    virtual qint64 read(char* data, qint64 maxSize) = 0;
    virtual bool atEnd() const = 0;
};

// Opens the bytes of a recording; nullptr when they are not audio.
using ClipOpener = std::function<std::unique_ptr<ClipSource>(const QByteArray& bytes)>;

} // namespace tessaly
