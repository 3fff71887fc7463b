#pragma once

#include <QByteArray>
#include <QIODevice>
#include <vector>

struct sf_private_tag;

namespace tessaly {

// Writes a WAV file to a seekable device a piece at a time, so audio of any
// length never has to be held whole in memory. `format` is libsndfile's, e.g.
// SF_FORMAT_WAV | SF_FORMAT_PCM_16; values beyond full scale (±1) are clipped.
class WavWriter {
public:
    // isOpen() is false when libsndfile refuses the combination.
    WavWriter(QIODevice& device, int format, int sampleRate, int channels);
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool isOpen() const { return file_ != nullptr; }
    // Appends `frames` frames of interleaved samples; false when not all were written.
    bool write(const float* samples, qint64 frames);
    // Completes the header; false when it could not be written.
    bool close();

private:
    QIODevice& device_;
    int channels_;
    sf_private_tag* file_ = nullptr;
};

// The bytes of a WAV file holding `samples` (interleaved) in `format`. Empty
// when libsndfile refuses the combination.
QByteArray encodeWav(int format, int sampleRate, int channels, const std::vector<float>& samples);

// Whether `frames` frames of mono 16-bit samples fit in a WAV file, whose
// sizes are 32-bit numbers (a little is kept for the header).
bool fitsInPcm16Wav(qint64 frames);

} // namespace tessaly
