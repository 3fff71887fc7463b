#pragma once

#include "session/Session.h"

#include <QString>
#include <optional>

namespace tessaly {

class UserPort;

// What start-up hands to the main window, or why the program ends instead.
struct StartUpOutcome {
    bool showWindow = false;
    int exitCode = 0;       // non-zero when the program ends without a window
    QString scenarioText;   // config.qinjin (`text23`)
};

// Tests the remote database: the `ver` of its first config row; nullopt when
// it cannot be reached, lacks the tables or has no version (null or empty).
// Throws ServerUpgradeNeeded when its tables are still to be upgraded, and
// RemoteLoginError when the login itself was refused (settings, password,
// the server's certificate).
[[nodiscard]] std::optional<QString> probeRemoteDatabase(Session& session);

// Whether the probe finds the remote database's version; when not, says why
// through `user`: the upgrade an administrator must run, the refused login,
// or `unreachableText`.
[[nodiscard]] bool remoteDatabaseUsable(Session& session, UserPort& user, const QString& unreachableText);

// Chooses the current database (marker file, probe, fall-back to the local
// file), loads the scenario text and the reading gap and warns when config
// announces another version. Every message goes through `user`.
[[nodiscard]] StartUpOutcome startUp(Session& session, UserPort& user);

} // namespace tessaly
