#pragma once

#include "audio/WavDecoder.h"
#include "platform/SoundOutput.h"

#include <QAudioFormat>
#include <QBuffer>
#include <QObject>
#include <memory>

class QAudioSink;

namespace tessaly {

// Plays clips on the default sound device through Qt Multimedia. The clip is
// decoded with libsndfile first, since the device takes only plain samples and
// recordings come in many encodings. Where there is no device, or the device
// refuses to open, it stays silent.
class QtSoundOutput : public QObject, public SoundOutput {
    Q_OBJECT
public:
    explicit QtSoundOutput(QObject* parent = nullptr);
    ~QtSoundOutput() override;

    void playFile(const QString& path) override;
    void stop() override;

    // The clip's samples in `format`: resampled linearly to its rate, mixed or
    // spread to its channel count and written in its sample format.
    static QByteArray toDeviceFormat(const DecodedAudio& audio, const QAudioFormat& format);

private:
    QBuffer buffer_; // declared first: the sink reads it until it is destroyed
    std::unique_ptr<QAudioSink> sink_;
};

} // namespace tessaly
