#pragma once

#include "platform/ClipSource.h"

#include <QIODevice>

namespace tessaly {

// Hands a sound sink the samples of a clip as the sink reads them.
class ClipDevice : public QIODevice {
    Q_OBJECT

public:
    ClipDevice(std::unique_ptr<ClipSource> source, const QAudioFormat& format, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::unique_ptr<ClipSource> source_;
    QAudioFormat format_;
};

} // namespace tessaly
