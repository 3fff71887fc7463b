#pragma once

#include "session/Session.h"

#include <QString>
#include <array>

namespace tessaly {

// Light or dark colours, or those of the desktop.
enum class ColourScheme { System, Light, Dark };

// How the learner likes the window, kept in their own file.
struct DisplayPreferences {
    int zoomPercent = 100;
    ColourScheme colours = ColourScheme::System;
    bool toneColours = true;
    QString romanisation = QStringLiteral("stored"); // stored, yale or ipa

    friend bool operator==(const DisplayPreferences&, const DisplayPreferences&) = default;
};

// The zoom steps, in percent.
inline constexpr std::array<int, 10> kZoomSteps{75, 90, 100, 110, 125, 150, 175, 200, 250, 300};

// The step after (`direction` 1) or before (-1) `percent`, held at the ends.
int nextZoomStep(int percent, int direction);

// The learner's preferences; the defaults when none were saved or the file
// cannot be read (the window works on either way).
DisplayPreferences loadDisplayPreferences(const Session& session);
// Saves them; a file that cannot be written keeps them for this run only.
void saveDisplayPreferences(const Session& session, const DisplayPreferences& preferences);

} // namespace tessaly
