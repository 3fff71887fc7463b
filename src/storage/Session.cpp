/*
 * Opens the database a run works against. The one-argument constructor first loads the settings
 * from the data folder, and the remote address starts from those settings' default.
 */
#include "storage/Session.h"

namespace tessaly {

Session::Session(const DataFolder& folder)
    : Session(folder, Settings::load(folder.path())) {}

Session::Session(const DataFolder& folder, const Settings& settings)
    : folder_(folder), settings_(settings), gate_(settings.administratorPassword),
      remoteAddress_(settings.remote.defaultAddress()) {}

Database Session::openCurrentDatabase() const
{
    // current_ starts as Remote, so the server is opened until setCurrent() picks the local file.
    return current_ == DatabaseKind::Remote ? openRemote() : openLocal();
}

Database Session::openLocal() const { return Database::openLocal(folder_.localDatabasePath()); }

Database Session::openRemote() const
{
    return Database::openRemote(settings_.remote, remoteAddress_);
}

} // namespace tessaly
