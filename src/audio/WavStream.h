#pragma once

#include <QByteArray>
#include <memory>

namespace tessaly {

// The bounds of a recording the program decodes. A header outside them is
// damaged or hostile; believed, it would make playback and sentence audio
// allocate and write without end.
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 384000;
inline constexpr int kMaxChannels = 8;

// Reads the samples of a recording a chunk at a time, in any encoding
// libsndfile reads, so a long clip never has to be held decoded in memory.
class WavStream {
public:
    // nullptr when the bytes are not audio libsndfile can read, or the header
    // claims no frames, a rate or a channel count outside the bounds above.
    static std::unique_ptr<WavStream> open(const QByteArray& bytes);
    ~WavStream();
    WavStream(const WavStream&) = delete;
    WavStream& operator=(const WavStream&) = delete;

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    // The frame count the header gives; the data may end sooner.
    qint64 frames() const { return frames_; }
    // Whether the samples are stored as floating point, the only encodings
    // that can hold a sample that is not a number.
    bool floatingPoint() const { return floatingPoint_; }

    // Reads up to `frames` frames of interleaved floats into `out`; returns
    // how many were read, 0 at the end. A sample that is not a number (NaN or
    // infinite, as a damaged float recording may hold) reads as silence:
    // played or mixed, it would sound at full scale whatever the levelling.
    qint64 read(float* out, qint64 frames);
    // The samples read so far that were not numbers.
    qint64 silencedSamples() const { return silencedSamples_; }

private:
    struct Source;
    explicit WavStream(std::unique_ptr<Source> source);

    std::unique_ptr<Source> source_;
    int sampleRate_ = 0;
    int channels_ = 0;
    qint64 frames_ = 0;
    bool floatingPoint_ = false;
    qint64 silencedSamples_ = 0;
};

// True when the bytes open as audio within the bounds and their first frame
// decodes: the one check for what may be stored as a recording.
bool isReadableAudio(const QByteArray& bytes);

// How many samples of the recording are not numbers (see WavStream::read):
// 0 for bytes that are not audio.
qint64 nonFiniteSamples(const QByteArray& bytes);

} // namespace tessaly
