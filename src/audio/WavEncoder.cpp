#include "audio/WavEncoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace tessaly {

namespace {

// A file in memory that grows as libsndfile writes it.
struct GrowingFile {
    QByteArray bytes;
    sf_count_t position = 0;

    static sf_count_t length(void* data) { return static_cast<GrowingFile*>(data)->bytes.size(); }

    static sf_count_t seek(sf_count_t offset, int whence, void* data)
    {
        auto* file = static_cast<GrowingFile*>(data);
        file->position = whence == SEEK_SET ? offset
                         : whence == SEEK_CUR ? file->position + offset
                                              : file->bytes.size() + offset;
        return file->position;
    }

    static sf_count_t read(void* buffer, sf_count_t count, void* data)
    {
        auto* file = static_cast<GrowingFile*>(data);
        const sf_count_t taken =
            std::max<sf_count_t>(0, std::min<sf_count_t>(count, file->bytes.size() - file->position));
        std::memcpy(buffer, file->bytes.constData() + file->position, std::size_t(taken));
        file->position += taken;
        return taken;
    }

    static sf_count_t write(const void* buffer, sf_count_t count, void* data)
    {
        auto* file = static_cast<GrowingFile*>(data);
        if (file->position + count > file->bytes.size())
            file->bytes.resize(qsizetype(file->position + count));
        std::memcpy(file->bytes.data() + file->position, buffer, std::size_t(count));
        file->position += count;
        return count;
    }

    static sf_count_t tell(void* data) { return static_cast<GrowingFile*>(data)->position; }
};

} // namespace

QByteArray encodeWav(int format, int sampleRate, int channels, const std::vector<float>& samples)
{
    GrowingFile file;
    SF_VIRTUAL_IO io{GrowingFile::length, GrowingFile::seek, GrowingFile::read, GrowingFile::write,
                     GrowingFile::tell};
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
