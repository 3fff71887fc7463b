#include "audio/RateConverter.h"

#include <samplerate.h>

namespace tessaly {

namespace {

// The fastest of the band-limited filters: its stop band is far below what a
// clip's own noise floor holds, and it keeps the first samples quick to come.
constexpr int kConverter = SRC_SINC_FASTEST;

SRC_STATE* asState(void* state) { return static_cast<SRC_STATE*>(state); }

} // namespace

void RateConverter::StateDeleter::operator()(void* state) const { src_delete(asState(state)); }

RateConverter::RateConverter(int channels, int fromRate, int toRate) : channels_(channels)
{
    if (channels <= 0 || fromRate <= 0 || toRate <= 0)
        return;
    ratio_ = double(toRate) / fromRate;
    if (!src_is_valid_ratio(ratio_))
        return;
    int error = 0;
    state_.reset(src_new(kConverter, channels, &error));
}

RateConverter::~RateConverter() = default;

void RateConverter::process(const float* in, qint64 frames, bool last, std::vector<float>& out)
{
    if (!state_)
        return;
    const float none = 0;
    SRC_DATA data{};
    data.data_in = frames > 0 ? in : &none;
    data.input_frames = long(frames);
    data.end_of_input = last ? 1 : 0;
    data.src_ratio = ratio_;
    std::vector<float> buffer(std::size_t((qint64(double(frames) * ratio_) + 256) * channels_));
    const long room = long(buffer.size()) / channels_;
    for (;;) {
        data.data_out = buffer.data();
        data.output_frames = room;
        if (src_process(asState(state_.get()), &data) != 0) {
            state_.reset();
            return;
        }
        out.insert(out.end(), buffer.begin(), buffer.begin() + data.output_frames_gen * channels_);
        data.data_in += data.input_frames_used * channels_;
        data.input_frames -= data.input_frames_used;
        const bool progressed = data.input_frames_used > 0 || data.output_frames_gen > 0;
        // Done once the input is taken and, at the end, the tail is out.
        if (!progressed || (data.input_frames == 0 && !last))
            return;
    }
}

} // namespace tessaly
