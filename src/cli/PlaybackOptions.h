#pragma once

#include "cli/CliContext.h"
#include "cli/Command.h"
#include "learner/PlaybackPreferences.h"

namespace tessaly::cli {

// --no-level and --tempo X: how the commands that sound recordings play them.
inline QList<QCommandLineOption> playbackOptions()
{
    return {QCommandLineOption(QStringLiteral("no-level"),
                               QStringLiteral("Play each recording at its own loudness (default: all at -20 LUFS).")),
            QCommandLineOption(QStringLiteral("tempo"),
                               QStringLiteral("Speed without changing the pitch, 0.5 to 1.5 (default: 1)."),
                               QStringLiteral("X"))};
}

// What the command line asks for: levelled at normal speed unless told
// otherwise (throws UsageError for a tempo out of range).
inline PlaybackPreferences playbackPreferencesOf(const CliContext& context)
{
    PlaybackPreferences preferences;
    preferences.levelLoudness = !context.hasOption(QStringLiteral("no-level"));
    if (context.hasOption(QStringLiteral("tempo"))) {
        const std::optional<double> tempo = parseTempo(context.option(QStringLiteral("tempo")));
        if (!tempo)
            throw UsageError(QStringLiteral("--tempo takes a number from 0.5 to 1.5"));
        preferences.tempo = *tempo;
    }
    return preferences;
}

} // namespace tessaly::cli
