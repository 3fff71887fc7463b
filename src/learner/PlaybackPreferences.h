#pragma once

#include "session/Session.h"

#include <QString>
#include <array>
#include <optional>

namespace tessaly {

// How the learner likes recordings played: evened in loudness or as
// recorded, and how fast. Kept in their own file beside the display
// preferences.
struct PlaybackPreferences {
    bool levelLoudness = true;
    double tempo = 1.0;

    friend bool operator==(const PlaybackPreferences&, const PlaybackPreferences&) = default;
};

// The tempo range: slower than half speed a syllable smears, faster than one
// and a half it is too quick to learn from.
inline constexpr double kSlowestTempo = 0.5;
inline constexpr double kFastestTempo = 1.5;
// The tempo steps the window offers.
inline constexpr std::array<double, 5> kTempoSteps{0.5, 0.75, 1.0, 1.25, 1.5};

// The tempo written as a number ("0.75"); none when it is not a number within
// the range.
std::optional<double> parseTempo(const QString& text);

// The time from one clip's start to the next at `tempo`: clips slowed down
// last longer, so the gap grows in proportion; faster clips keep the gap.
int gapAtTempo(int gapMs, double tempo);

// The saved preferences; the defaults when none were saved or the file cannot
// be read.
PlaybackPreferences loadPlaybackPreferences(const Session& session);
// A file that cannot be written keeps them for this run only.
void savePlaybackPreferences(const Session& session, const PlaybackPreferences& preferences);

} // namespace tessaly
