/*
 * Writes float frames as WAV through libsndfile onto any QIODevice via the virtual I/O adapter.
 * WavWriter owns the SNDFILE handle and closes it on destruction; encodeWav uses a WavWriter over
 * an in-memory buffer.
 */
#include "audio/WavEncoder.h"

#include "audio/SndfileDevice.h"

#include <QBuffer>

namespace tessaly {

namespace {

// Room kept for the chunks before and around the samples.
constexpr qint64 kHeaderAllowance = 4096;

} // namespace

WavWriter::WavWriter(QIODevice& device, int format, int sampleRate, int channels)
    : device_(device), channels_(channels)
{
    SF_VIRTUAL_IO io = sndfileDeviceIo();
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    // &device_ is the user data that the callbacks cast back to a QIODevice, so the device must
    // stay usable for the writer's whole life.
    file_ = sf_open_virtual(&io, SFM_WRITE, &info, &device_);
    if (file_)
        sf_command(file_, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

WavWriter::~WavWriter() { close(); }

bool WavWriter::write(const float* samples, qint64 frames)
{
    return file_ && sf_writef_float(file_, samples, frames) == frames;
}

bool WavWriter::close()
{
    if (!file_)
        return false;
    const bool closed = sf_close(file_) == 0;
    // Clearing file_ makes the destructor's close return false after an explicit close, instead of
    // closing the handle twice.
    file_ = nullptr;
    return closed;
}

QByteArray encodeWav(int format, int sampleRate, int channels, const std::vector<float>& samples)
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    WavWriter writer(buffer, format, sampleRate, channels);
    if (!writer.isOpen())
        return {};
    writer.write(samples.data(), qint64(samples.size()) / channels);
    // The writer is closed before the buffer is read, so the sizes in the header are filled in.
    writer.close();
    return buffer.data();
}

bool fitsInPcm16Wav(qint64 frames)
{
    constexpr qint64 kLargestWav = 0xFFFFFFFFLL;
    // At two bytes per frame, as for one 16-bit channel, the limit is (4294967295 − 4096) / 2 =
    // 2147481599 frames.
    return frames >= 0 && frames <= (kLargestWav - kHeaderAllowance) / 2;
}

} // namespace tessaly
