#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// The two ways Chinese is written: a dictionary is written in one of them.
enum class Script { Traditional, Simplified };

// A script as the settings file names it ("traditional", "simplified", any
// case); none for anything else, which leaves the script to be detected.
inline std::optional<Script> scriptNamed(const QString& name)
{
    if (name.compare(QLatin1String("traditional"), Qt::CaseInsensitive) == 0)
        return Script::Traditional;
    if (name.compare(QLatin1String("simplified"), Qt::CaseInsensitive) == 0)
        return Script::Simplified;
    return std::nullopt;
}

} // namespace tessaly
