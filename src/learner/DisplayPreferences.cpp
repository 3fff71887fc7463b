/*
 * Reads and writes the learner's display preferences as text values in their own file, and steps
 * the zoom through kZoomSteps. Loading starts from the defaults and takes a stored value only when
 * it is one the window knows, so a missing, unknown or unreadable value keeps its default. Saving
 * writes all four keys. Both functions swallow UserFileUnavailable.
 */
#include "learner/DisplayPreferences.h"

#include "learner/LearnerFile.h"

#include <algorithm>

namespace tessaly {

namespace {

const QString kZoom = QStringLiteral("zoom");
const QString kColours = QStringLiteral("colours");
const QString kToneColours = QStringLiteral("tone_colours");
const QString kRomanisation = QStringLiteral("romanisation");

// System, and any value outside the listed cases, is written as "system".
QString schemeName(ColourScheme scheme)
{
    switch (scheme) {
    case ColourScheme::Light: return QStringLiteral("light");
    case ColourScheme::Dark: return QStringLiteral("dark");
    case ColourScheme::System: break;
    }
    return QStringLiteral("system");
}

} // namespace

// The binary searches need kZoomSteps to stay sorted. Going up, upper_bound finds the first step
// above percent: 100 gives 110, 105 gives 110, and 300 finds the end and stays at 300. Going down,
// lower_bound finds the first step not below percent, and the step before it is returned: 100
// gives 90, 105 gives 100, and 75 stays at 75. Any direction of 0 or less steps down.
int nextZoomStep(int percent, int direction)
{
    if (direction > 0) {
        const auto next = std::upper_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
        return next == kZoomSteps.end() ? kZoomSteps.back() : *next;
    }
    const auto next = std::lower_bound(kZoomSteps.begin(), kZoomSteps.end(), percent);
    return next == kZoomSteps.begin() ? kZoomSteps.front() : *(next - 1);
}

DisplayPreferences loadDisplayPreferences(const Session& session)
{
    DisplayPreferences preferences;
    try {
        UserFile file = openUserFile(session);
        bool ok = false;
        // A number that is not one of the steps, such as 120, is ignored, and the default 100 is
        // kept.
        const int zoom = file.preference(kZoom).value_or(QString()).toInt(&ok);
        if (ok && std::find(kZoomSteps.begin(), kZoomSteps.end(), zoom) != kZoomSteps.end())
            preferences.zoomPercent = zoom;
        const QString colours = file.preference(kColours).value_or(QString());
        // Only "light" and "dark" are matched; "system" or any other text leaves System.
        for (ColourScheme scheme : {ColourScheme::Light, ColourScheme::Dark}) {
            if (colours == schemeName(scheme))
                preferences.colours = scheme;
        }
        // Anything but "off", including a missing value, leaves tone colours on.
        preferences.toneColours = file.preference(kToneColours).value_or(QStringLiteral("on")) != QLatin1String("off");
        const QString romanisation = file.preference(kRomanisation).value_or(QString());
        // Any other romanisation text keeps the default "stored".
        if (romanisation == QLatin1String("yale") || romanisation == QLatin1String("ipa"))
            preferences.romanisation = romanisation;
    } catch (const UserFileUnavailable&) {
    }
    return preferences;
}

void saveDisplayPreferences(const Session& session, const DisplayPreferences& preferences)
{
    try {
        UserFile file = openUserFile(session);
        file.setPreference(kZoom, QString::number(preferences.zoomPercent));
        file.setPreference(kColours, schemeName(preferences.colours));
        file.setPreference(kToneColours, preferences.toneColours ? QStringLiteral("on") : QStringLiteral("off"));
        file.setPreference(kRomanisation, preferences.romanisation);
    } catch (const UserFileUnavailable&) {
    }
}

} // namespace tessaly
