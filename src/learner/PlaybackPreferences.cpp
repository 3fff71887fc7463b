/*
 * Stores the learner's loudness levelling and tempo as text in their file, parses and bounds the
 * tempo, and lengthens the gap between clips at slow tempos. Loading keeps the defaults for
 * missing or bad values. Loading and saving both swallow UserFileUnavailable.
 */
#include "learner/PlaybackPreferences.h"

#include "learner/LearnerFile.h"

#include <cmath>

namespace tessaly {

namespace {

const QString kLevelLoudness = QStringLiteral("level_loudness");
const QString kTempo = QStringLiteral("tempo");

} // namespace

std::optional<double> parseTempo(const QString& text)
{
    bool ok = false;
    // Trimming lets " 0.75 " parse. Text that is not a number, or a number outside 0.5 to 1.5 such
    // as "2", gives none.
    const double tempo = text.trimmed().toDouble(&ok);
    // Written so that NaN fails too.
    if (!ok || !(tempo >= kSlowestTempo && tempo <= kFastestTempo))
        return std::nullopt;
    return tempo;
}

int gapAtTempo(int gapMs, double tempo)
{
    // Only tempos above 0 and below 1 stretch the gap. A tempo of 1.0 or faster, NaN, or 0 or less
    // keeps gapMs. For example, 600 ms at 0.75 becomes lround(800) = 800 ms, and at 0.5 it becomes
    // 1200 ms.
    if (!(tempo < 1.0) || tempo <= 0)
        return gapMs;
    return int(std::lround(gapMs / tempo));
}

PlaybackPreferences loadPlaybackPreferences(const Session& session)
{
    PlaybackPreferences preferences;
    try {
        UserFile file = openUserFile(session);
        preferences.levelLoudness =
            file.preference(kLevelLoudness).value_or(QStringLiteral("on")) != QLatin1String("off");
        // A value out of range (edited by hand, or from a later version) falls back to normal speed.
        preferences.tempo = parseTempo(file.preference(kTempo).value_or(QString())).value_or(1.0);
    } catch (const UserFileUnavailable&) {
    }
    return preferences;
}

void savePlaybackPreferences(const Session& session, const PlaybackPreferences& preferences)
{
    try {
        UserFile file = openUserFile(session);
        file.setPreference(kLevelLoudness, preferences.levelLoudness ? QStringLiteral("on") : QStringLiteral("off"));
        // QString::number writes 0.75 as "0.75", which parseTempo reads back to the same value.
        file.setPreference(kTempo, QString::number(preferences.tempo));
    } catch (const UserFileUnavailable&) {
    }
}

} // namespace tessaly
