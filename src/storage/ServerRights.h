#pragma once

#include <QString>
#include <optional>
#include <vector>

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

// A kind of write a piece of work makes on a table.
enum class TableWrite { Insert, Update, Delete };
struct TableRight {
    QString table;
    TableWrite write;
};
// Refuses work that makes `writes` unless the login may make every one of
// them, before the work begins, so that it never stops half done for want of
// a right: throws DatabaseError::rightsMissing naming each right lacking.
// Asked of the server in one round trip; the local file refuses nothing.
void requireTableRights(Database& database, const std::vector<TableRight>& writes);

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
