#pragma once

#include <QString>
#include <optional>

namespace tessaly {

class Database;

// Where a server is set up with roles, the role a login holds on it.
enum class ServerRole {
    Unmanaged,     // a server never set up, or the local file: as before roles
    None,          // set up, but the login holds no role of the dictionary
    Learner,
    Editor,
    Administrator,
    Owner,         // the tables' owner (or a superuser), who set the server up
};

// What the login of one connection may do, read once per connection from the
// server's own catalogue. On an unmanaged database everything is allowed
// here, and the program's administrator password guards as before.
struct ServerRights {
    QString login;
    ServerRole role = ServerRole::Unmanaged;
    bool canRead = true;
    bool canEdit = true;      // add and change entries, readings and phrase rules
    bool canDelete = true;
    bool canAdminister = true; // maintenance, settings, synchronisation, the change log

    bool managed() const { return role != ServerRole::Unmanaged; }

    // Asks the server (throws DatabaseError); the local file is unmanaged.
    static ServerRights of(Database& database);
};

// The role as the user reads it ("编辑").
QString roleCaption(ServerRole role);

// The names of the three roles a login is given: as the command line takes
// it ("editor") and as the server knows it ("tessaly_editor"); empty for the
// other roles.
QString roleOptionName(ServerRole role);
QString roleIdentifier(ServerRole role);
// The role of an option name; nothing for any other text.
std::optional<ServerRole> loginRoleNamed(const QString& name);

} // namespace tessaly
