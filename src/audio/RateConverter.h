#pragma once

#include <QtGlobal>
#include <memory>
#include <vector>

namespace tessaly {

// Converts interleaved float frames from one sample rate to another with a
// band-limited filter, so a clip recorded at a low rate and played at a high
// one carries no images of its band above it.
class RateConverter {
public:
    RateConverter(int channels, int fromRate, int toRate);
    ~RateConverter();
    RateConverter(const RateConverter&) = delete;
    RateConverter& operator=(const RateConverter&) = delete;

    // False when the rates cannot be converted; nothing is then produced.
    bool isValid() const { return state_ != nullptr; }
    // Converts `frames` frames, appending the output to `out`; `last` marks the
    // end of the clip and lets the filter's tail out.
    void process(const float* in, qint64 frames, bool last, std::vector<float>& out);

private:
    struct StateDeleter {
        void operator()(void* state) const;
    };
    std::unique_ptr<void, StateDeleter> state_;
    int channels_ = 0;
    double ratio_ = 1.0;
};

} // namespace tessaly
