#pragma once

#include "base/Script.h"
#include "session/PasswordHash.h"
#include "storage/RemoteSettings.h"

#include <QString>

namespace tessaly {

// The optional settings file `tessaly.ini` of the program folder:
//   [remote]  host, port, user, password, database, connect_timeout, sslmode, sslrootcert
//   [admin]   password_salt, password_hash (base64), password_iterations
//   [history] record: false to keep no history of lookups and readings played
//   [dictionary] script: traditional or simplified; detected from the entries otherwise
// Anything missing keeps its default. Nothing here is ever logged or shown.
struct Settings {
    RemoteSettings remote;
    PasswordHash administratorPassword = PasswordHash::defaultAdministrator();
    // The script the dictionary is written in; none to detect it from its entries.
    std::optional<Script> dictionaryScript;
    bool recordHistory = true;

    static Settings load(const QString& programFolder);
};

} // namespace tessaly
