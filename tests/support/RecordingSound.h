#pragma once

#include "platform/SoundOutput.h"

#include <QByteArray>
#include <QList>

namespace tessaly {

// Records the clips it is asked to play instead of sounding them (tests).
class RecordingSound : public SoundOutput {
public:
    struct Played {
        QString path;
        QByteArray bytes; // the file's content when play was requested (empty if missing)
    };
    void playFile(const QString& path) override;
    void stop() override { ++stops; }

    QList<Played> played;
    int stops = 0;
};

} // namespace tessaly
