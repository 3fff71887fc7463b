#pragma once

#include "cli/CliContext.h"

#include <QCommandLineOption>

namespace tessaly::cli {

// --no-synthesis: readings without a recording that decodes stay unheard
// instead of being spoken by the synthetic voice.
inline QCommandLineOption noSynthesisOption()
{
    return QCommandLineOption(QStringLiteral("no-synthesis"),
                              QStringLiteral("Do not speak readings without a recording with the synthetic voice."));
}

// Whether the command speaks unrecorded readings: on unless --no-synthesis is given.
inline bool synthesisOf(const CliContext& context) { return !context.hasOption(QStringLiteral("no-synthesis")); }

} // namespace tessaly::cli
