#include "audio/WavEncoder.h"

#include "audio/MemoryFile.h"

namespace tessaly {

QByteArray encodeWav(int format, int sampleRate, int channels, const std::vector<float>& samples)
{
    MemoryFile file;
    SF_VIRTUAL_IO io = MemoryFile::io();
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = format;
    SNDFILE* handle = sf_open_virtual(&io, SFM_WRITE, &info, &file);
    if (!handle)
        return {};
    sf_command(handle, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    sf_writef_float(handle, samples.data(), sf_count_t(samples.size()) / channels);
    sf_close(handle);
    return file.bytes;
}

} // namespace tessaly
