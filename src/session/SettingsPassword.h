#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// Sets (or, given nothing, removes) `password` in [remote] of the settings
// file at `path`, creating the file when it is missing, and leaves the file
// readable and writable by its owner only. Every other line stays as written,
// comments included, which rewriting the file through QSettings would drop.
// False when the file could not be written.
bool writeSettingsPassword(const QString& path, const std::optional<QString>& password);

} // namespace tessaly
