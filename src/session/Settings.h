#pragma once

#include "session/PasswordHash.h"
#include "storage/RemoteSettings.h"

#include <QString>

namespace tessaly {

// The optional settings file `tessaly.ini` of the program folder:
//   [remote]  host, port, user, password, database, connect_timeout
//   [admin]   password_salt, password_hash (base64), password_iterations
// Anything missing keeps its default. Nothing here is ever logged or shown.
struct Settings {
    RemoteSettings remote;
    PasswordHash administratorPassword = PasswordHash::defaultAdministrator();

    static Settings load(const QString& programFolder);
};

} // namespace tessaly
