#pragma once

#include "platform/ClipSource.h"
#include "platform/SoundOutput.h"

#include <QObject>
#include <QTimer>
#include <memory>

class QAudioSink;
class QIODevice;

namespace tessaly {

class ClipDevice;

// Plays clips on the default sound device through Qt Multimedia. `openClip`
// turns a recording into samples the device takes, as it plays, since the
// device takes only plain samples and recordings come in many encodings.
// Where there is no device, or the device refuses to open, it stays silent.
//
// The device's stream is opened at the first clip in the device's own format
// and kept ready with a small buffer, written to as soon as a clip is asked
// for: opening a stream and waiting for the sink to pull would delay every
// click. After `keepReadyMs` without a clip the stream is closed, so the
// sound server can let the device sleep.
class QtSoundOutput : public QObject, public SoundOutput {
    Q_OBJECT
public:
    static constexpr int kKeepReadyMs = 10000;

    explicit QtSoundOutput(ClipOpener openClip, QObject* parent = nullptr, int keepReadyMs = kKeepReadyMs);
    ~QtSoundOutput() override;

    // Cuts the clip still playing (what is already buffered, a few
    // milliseconds, still sounds) and starts the new one at once.
    SoundStart playFile(const QString& path) override;
    // Stops at once and closes the stream.
    void stop() override;

    // True from a successful start until the clip has ended or was stopped.
    bool isPlaying() const { return clip_ != nullptr; }
    // Whether the device's stream is open.
    bool isReady() const { return sink_ != nullptr; }

signals:
    // The clip started last has been heard to its end.
    void finished();

private:
    // Opens the stream unless it is open; false where there is no device.
    bool openStream();
    void closeStream();
    // Tops the sink's buffer up from the clip; at the clip's end, fills it
    // with silence (a stream plays only once its buffer has filled) and
    // waits for what is buffered to be heard.
    void feed();
    void endClip();

    ClipOpener openClip_;
    int keepReadyMs_;
    std::unique_ptr<QAudioSink> sink_;
    QIODevice* stream_ = nullptr; // the sink's input, owned by the sink
    std::unique_ptr<ClipDevice> clip_; // the clip being written, none between clips
    QTimer feedTimer_;
    QTimer tailTimer_; // the samples still in the server's buffer when the clip ran out
    QTimer idleTimer_;
};

} // namespace tessaly
