#pragma once

#include "platform/SoundOutput.h"

#include <QByteArray>
#include <QList>

namespace tessaly {

// Records the clips it is asked to play instead of sounding them (tests), or
// plays nothing as where there is no sound device.
class RecordingSound : public SoundOutput {
public:
    struct Played {
        QString path;
        QByteArray bytes; // the file's content when play was requested (empty if missing)
    };
    SoundStart playFile(const QString& path) override;
    void stop() override { ++stops; }

    QList<Played> played;
    int stops = 0;
    bool noDevice = false; // answer NoDevice and record nothing
};

} // namespace tessaly
