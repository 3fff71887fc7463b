#pragma once

#include "storage/ServerRights.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tessaly {

class Database;

// Setting a shared server up so that each person logs in as themselves, and
// keeping its logins. Every name given is quoted by the server and every
// password hashed on this side, never joined into a statement as typed. Each
// throws DatabaseError.

// Creates the roles tessaly_learner, tessaly_editor and tessaly_administrator,
// grants them on every table the program keeps on the server, and installs the
// change log, in one transaction; on a set-up server, brings it up to date and
// changes no row. Run as the tables' owner.
void setUpServerRoles(Database& server);

// Why the server cannot keep `login` as the name of a login exactly as
// typed: empty, holding a control character (a tab, a line break), or longer
// than the 63 bytes of UTF-8 the server keeps of a name (it would cut it).
// Nothing when it can.
std::optional<QString> loginNameRefusal(const QString& login);

// A new login holding `role` (Learner, Editor or Administrator). Made through
// the set-up's function, so an administrator may as well as the owner; a name
// loginNameRefusal() refuses is refused (Error) before the server is asked.
void addServerLogin(Database& server, const QString& login, ServerRole role, const QString& password);
// Drops a login holding one of the three roles; false (nothing done) for any
// other name, so that no other login of the server can go this way.
bool removeServerLogin(Database& server, const QString& login);

struct ServerLogin {
    QString name;
    ServerRole role = ServerRole::None;
};
// The logins holding one of the three roles, by name, each with its highest.
std::vector<ServerLogin> serverLogins(Database& server);

// One change of the change log.
struct AuditEntry {
    QString at; // UTC, "YYYY-MM-DD HH:MM:SS"
    QString login;
    QString table;
    std::optional<qint64> rowId;
    QString action; // INSERT, UPDATE or DELETE
    QString oldValues; // JSON, empty for an insert
    QString newValues; // JSON, empty for a delete
};
struct AuditFilter {
    std::optional<QDateTime> since;
    QString login; // empty: every login
    QString table; // empty: every table
};
// The changes the filter keeps, oldest first (administrators only).
std::vector<AuditEntry> auditLog(Database& server, const AuditFilter& filter);

} // namespace tessaly
