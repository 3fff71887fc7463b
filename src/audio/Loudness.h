#pragma once

#include "storage/UserFile.h"

#include <QByteArray>
#include <memory>
#include <optional>

namespace tessaly {

// Clips are played at one programme loudness, with their true peak kept under
// a ceiling so that a quiet clip with sharp clicks is never raised into clipping.
inline constexpr double kLoudnessTarget = -20.0;  // LUFS
inline constexpr double kTruePeakCeiling = -1.0;  // dBTP
// Below the absolute gate of the loudness measure a clip counts as silent.
inline constexpr double kSilentLoudness = -70.0;
// The most a clip is raised: below -50 LUFS a recording is mostly its noise
// floor, which a larger raise would bring up to speech level.
inline constexpr double kLargestRaiseDb = 30.0;
// The version of the measure below: rows measured by another are measured again.
inline constexpr int kLoudnessMethod = 1;

// Measures integrated loudness (libebur128) and true peak as samples arrive. A clip
// shorter than one gating block (400 ms, common for one syllable) is measured
// over its whole length without gating.
class LoudnessMeter {
public:
    LoudnessMeter(int channels, int sampleRate);
    ~LoudnessMeter();
    LoudnessMeter(const LoudnessMeter&) = delete;
    LoudnessMeter& operator=(const LoudnessMeter&) = delete;

    // Interleaved frames; false when the meter could not be set up.
    bool add(const float* samples, qint64 frames);
    // Silence reads kSilentLoudness, and so does the true peak of an empty clip.
    // Ends the measure: nothing more may be added.
    ClipLoudness result();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The loudness of a recording, decoded a chunk at a time; none when the
// bytes are not audio.
std::optional<ClipLoudness> measureLoudness(const QByteArray& bytes);

// The linear gain that brings a clip to kLoudnessTarget, lowered as far as
// its true peak must stay at or under kTruePeakCeiling and at most
// kLargestRaiseDb; 1 for a silent clip.
float levellingGain(const ClipLoudness& loudness);

// The key a recording's loudness is kept under: the SHA-256 of its bytes.
QByteArray recordingHash(const QByteArray& bytes);

// The gain that levels `bytes`: measured once and kept in the learner's
// `file`, measured again when missing or measured by another method. Without
// a file (null, or one that cannot be written) it is measured each time.
// 1 when the bytes are not audio.
float levellingGainFor(UserFile* file, const QByteArray& bytes);

} // namespace tessaly
