#pragma once

#include "platform/ClipSource.h"
#include "platform/SoundOutput.h"

#include <QObject>
#include <QTimer>
#include <memory>

class QAudioSink;

namespace tessaly {

class ClipDevice;

// Plays clips on the default sound device through Qt Multimedia. `openClip`
// turns a recording into samples the device takes, as it plays, since the
// device takes only plain samples and recordings come in many encodings.
// Where there is no device, or the device refuses to open, it stays silent.
// Once a clip has been heard to its end its stream is closed, so the sound
// server can let the device sleep.
class QtSoundOutput : public QObject, public SoundOutput {
    Q_OBJECT
public:
    explicit QtSoundOutput(ClipOpener openClip, QObject* parent = nullptr);
    ~QtSoundOutput() override;

    void playFile(const QString& path) override;
    void stop() override;

    // True from a successful start until the clip has ended or was stopped.
    bool isPlaying() const { return sink_ != nullptr; }

signals:
    // The clip started last has been played to its end and its stream closed.
    void finished();

private:
    void onStateChanged();

    ClipOpener openClip_;
    std::unique_ptr<ClipDevice> clip_; // declared first: the sink reads it until it is destroyed
    std::unique_ptr<QAudioSink> sink_;
    QTimer tailTimer_; // the samples still in the server's buffer when the clip ran out
};

} // namespace tessaly
