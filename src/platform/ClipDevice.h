#pragma once

#include "audio/WavStream.h"

#include <QAudioFormat>
#include <QIODevice>
#include <memory>
#include <vector>

namespace tessaly {

// Feeds a sound device a recording converted to the device's format: its
// rate (linear interpolation), channel count (mono spread to every channel,
// extra channels mixed down or left silent) and sample format. It decodes only
// as far as the device has read, so a long recording costs neither a long
// wait before it sounds nor memory for all of its samples.
class ClipDevice : public QIODevice {
    Q_OBJECT

public:
    ClipDevice(std::unique_ptr<WavStream> stream, const QAudioFormat& format, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    // Decodes until source frame `index` is at hand; false past the end.
    bool haveFrame(qint64 index);
    float sourceValue(qint64 frame, int outputChannel) const;
    // One past the source index of the last decoded frame at hand.
    qint64 windowEnd() const;

    std::unique_ptr<WavStream> stream_;
    QAudioFormat format_;
    double step_ = 1.0; // source frames per output frame
    std::vector<float> window_; // decoded source frames still needed, interleaved
    qint64 windowStart_ = 0;    // source index of the window's first frame
    bool sourceEnded_ = false;
    qint64 nextOutput_ = 0;
};

} // namespace tessaly
