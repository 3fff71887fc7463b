#pragma once

#include <QString>

namespace tessaly {

// What asking for a clip came to.
enum class SoundStart {
    Playing,
    NothingToPlay, // the file is missing or not audio
    NoDevice,      // there is no sound device, or it would not open
};

// Plays WAV clips without waiting; a new clip stops the one still playing, so
// at most one sounds at a time. Where there is no sound device it stays silent.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts playing the WAV file at `path`; a file that is missing or not audio plays nothing.
    virtual SoundStart playFile(const QString& path) = 0;
    // Stops whatever is playing.
    virtual void stop() = 0;
};

} // namespace tessaly
