#pragma once

#include "cli/CliContext.h"
#include "cli/Command.h"
#include "lookup/Romanisation.h"

namespace tessaly::cli {

// --romanisation stored|yale|ipa: how the commands that print readings show them.
inline QCommandLineOption romanisationOption()
{
    return QCommandLineOption(QStringLiteral("romanisation"),
                              QStringLiteral("Print readings as stored (default), or as Yale or IPA for Jyutping."),
                              QStringLiteral("stored|yale|ipa"));
}

// The scheme the command line asks for (throws UsageError for another name).
inline Romanisation romanisationOf(const CliContext& context)
{
    if (!context.hasOption(QStringLiteral("romanisation")))
        return Romanisation::Stored;
    const std::optional<Romanisation> scheme = romanisationNamed(context.option(QStringLiteral("romanisation")));
    if (!scheme)
        throw UsageError(QStringLiteral("--romanisation takes stored, yale or ipa"));
    return *scheme;
}

} // namespace tessaly::cli
