#pragma once

#include <QByteArray>
#include <memory>

namespace tessaly {

// Reads the samples of a recording a chunk at a time, in any encoding
// libsndfile reads, so a long clip never has to be held decoded in memory.
class WavStream {
public:
    // nullptr when the bytes are not audio libsndfile can read.
    static std::unique_ptr<WavStream> open(const QByteArray& bytes);
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    // Reads up to `frames` frames of interleaved floats in [-1, 1] into `out`;
    // returns how many were read, 0 at the end.
    qint64 read(float* out, qint64 frames);

private:
    struct Source;
    explicit WavStream(std::unique_ptr<Source> source);

    std::unique_ptr<Source> source_;
    int sampleRate_ = 0;
    int channels_ = 0;
};

// True when the bytes open as audio (the header is sound, whatever its length).
bool isReadableAudio(const QByteArray& bytes);

} // namespace tessaly
