/*
 * Measures a recording's loudness with libebur128 in integrated mode, together with its true peak,
 * and turns that into a gain that moves a clip toward a target loudness without pushing its peak
 * past a ceiling. `LoudnessMeter` wraps a libebur128 state and a `TruePeak`, is fed by `add`, and
 * is read once by `result`. `measureLoudness` streams a WAV through it in chunks.
 * `levellingGainFor` looks up a measurement kept in the user file under the SHA-256 of the bytes,
 * and measures and stores one when none made with the current method is there.
 */
#include "audio/Loudness.h"

#include "audio/TruePeak.h"
#include "audio/WavStream.h"

#include <QCryptographicHash>
#include <algorithm>
#include <cmath>
#include <ebur128.h>
#include <vector>

namespace tessaly {

namespace {

constexpr qint64 kChunkFrames = 4096;
// One gating block of the integrated measure.
constexpr qint64 kBlockMs = 400;

// `ebur128_destroy` takes a pointer to the pointer, so the deleter passes the address of its own
// copy.
struct StateDeleter {
    void operator()(ebur128_state* state) const { ebur128_destroy(&state); }
};

} // namespace

// `meter` and `truePeak` stay null when the channel count or rate is not positive, and `add` and
// `result` test `meter` before using either.
struct LoudnessMeter::State {
    std::unique_ptr<ebur128_state, StateDeleter> meter;
    std::unique_ptr<TruePeak> truePeak;
    int channels = 0;
    int sampleRate = 0;
    qint64 frames = 0;
};

LoudnessMeter::LoudnessMeter(int channels, int sampleRate) : state_(std::make_unique<State>())
{
    state_->channels = channels;
    state_->sampleRate = sampleRate;
    if (channels > 0 && sampleRate > 0) {
        // `ebur128_init` may return null. The meter then stays empty and every `add` reports
        // failure.
        state_->meter.reset(ebur128_init(unsigned(channels), unsigned(sampleRate), EBUR128_MODE_I));
        state_->truePeak = std::make_unique<TruePeak>(channels);
    }
}

LoudnessMeter::~LoudnessMeter() = default;

bool LoudnessMeter::add(const float* samples, qint64 frames)
{
    if (!state_->meter)
        return false;
    // An empty add counts as success and touches neither measure.
    if (frames <= 0)
        return true;
    state_->frames += frames;
    state_->truePeak->add(samples, frames);
    return ebur128_add_frames_float(state_->meter.get(), samples, std::size_t(frames)) == EBUR128_SUCCESS;
}

ClipLoudness LoudnessMeter::result()
{
    // Starts at the silent floor, which is returned unchanged when nothing was added.
    ClipLoudness result{kSilentLoudness, kSilentLoudness, kLoudnessMethod};
    ebur128_state* meter = state_->meter.get();
    if (!meter || state_->frames == 0)
        return result;
    double loudness = -HUGE_VAL;
    // The gated global measure is -infinity for a clip shorter than one gating block, or one
    // wholly below the absolute gate.
    ebur128_loudness_global(meter, &loudness);
    // For example, 4800 frames at 48000 Hz is 100 ms, which is short enough for the windowed
    // fallback below.
    const qint64 lengthMs = state_->frames * 1000 / state_->sampleRate;
    // The default window of the momentary measure is one block, so a clip
    // shorter than that still lies whole inside it.
    if (!std::isfinite(loudness) && lengthMs > 0 && lengthMs < kBlockMs)
        ebur128_loudness_window(meter, unsigned(lengthMs), &loudness);
    if (std::isfinite(loudness))
        result.integratedLufs = std::max(loudness, kSilentLoudness);
    const double peak = state_->truePeak->peak();
    // The linear peak is converted to decibels: 0.5 gives about -6.02 dBTP. A zero peak keeps the
    // silent floor.
    if (peak > 0)
        result.truePeakDbtp = std::max(20 * std::log10(peak), kSilentLoudness);
    return result;
}

std::optional<ClipLoudness> measureLoudness(const QByteArray& bytes)
{
    const std::unique_ptr<WavStream> stream = WavStream::open(bytes);
    if (!stream)
        return std::nullopt;
    LoudnessMeter meter(stream->channels(), stream->sampleRate());
    std::vector<float> chunk(std::size_t(kChunkFrames * stream->channels()));
    // Reads until the stream returns no frames. One failed add abandons the measurement, which
    // makes the gain 1.
    for (qint64 read; (read = stream->read(chunk.data(), kChunkFrames)) > 0;) {
        if (!meter.add(chunk.data(), read))
            return std::nullopt;
    }
    return meter.result();
}

// Silent clips keep unity gain. Otherwise the smallest of three limits wins: reaching the target,
// the headroom left to the ceiling, and the largest raise allowed. If the target is 6 dB above the
// clip but the peak has 2 dB left and the raise limit allows 2, the gain is 10^(2/20) ≈ 1.26. A
// negative result lowers a clip that is too loud.
float levellingGain(const ClipLoudness& loudness)
{
    if (loudness.integratedLufs <= kSilentLoudness)
        return 1.0f;
    const double gainDb = std::min({kLoudnessTarget - loudness.integratedLufs,
                                    kTruePeakCeiling - loudness.truePeakDbtp, kLargestRaiseDb});
    return float(std::pow(10.0, gainDb / 20));
}

QByteArray recordingHash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// With no file the clip is measured on every call. A kept measurement is used only if it was made
// with the current method, and an unreadable file counts as having none.
float levellingGainFor(UserFile* file, const QByteArray& bytes)
{
    const QByteArray hash = recordingHash(bytes);
    if (file) {
        try {
            const std::optional<ClipLoudness> kept = file->loudness(hash);
            if (kept && kept->method == kLoudnessMethod)
                return levellingGain(*kept);
        } catch (const UserFileUnavailable&) {
        }
    }
    const std::optional<ClipLoudness> measured = measureLoudness(bytes);
    // Bytes that are not audio play at unity gain.
    if (!measured)
        return 1.0f;
    if (file) {
        try {
            file->setLoudness(hash, *measured);
        } catch (const UserFileUnavailable&) {
            // A file that cannot be written (a read-only home) measures again next time.
        }
    }
    return levellingGain(*measured);
}

} // namespace tessaly
