#include "storage/ServerRoles.h"

#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"

namespace tessaly {

namespace {

QString quotedIdentifier(Database& server, const QString& name)
{
    return server.scalar(sql::kQuotedIdentifier, {name}).toString();
}

QVariant boundOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

} // namespace

void setUpServerRoles(Database& server)
{
    ScopedTransaction transaction(server);
    // Servers made before the Han database's table have none yet to grant on.
    createHanCharacterTable(server);
    runServerRolesScript(server);
    transaction.commit();
}

void addServerLogin(Database& server, const QString& login, ServerRole role, const QString& password)
{
    const QString group = roleIdentifier(role);
    if (group.isEmpty())
        throw DatabaseError(QStringLiteral("a login is a learner, an editor or an administrator"));
    if (server.scalar(sql::kLoginExists, {login}).toLongLong() != 0)
        throw DatabaseError(QStringLiteral("服务器上已有登录 %1").arg(login));
    const QString verifier = QString::fromUtf8(server.encryptedPassword(login, password));
    server.execute(QString(sql::kCreateLogin)
                       .arg(quotedIdentifier(server, login),
                            server.scalar(sql::kQuotedLiteral, {verifier}).toString(), group));
}

bool removeServerLogin(Database& server, const QString& login)
{
    for (const ServerLogin& known : serverLogins(server)) {
        if (known.name == login) {
            server.execute(QString(sql::kDropLogin).arg(quotedIdentifier(server, login)));
            return true;
        }
    }
    return false;
}

std::vector<ServerLogin> serverLogins(Database& server)
{
    std::vector<ServerLogin> logins;
    server.forEachRow(sql::kServerUsers, {}, [&](const StatementRow& row) {
        ServerLogin login{row.text(0), ServerRole::None};
        for (const ServerRole role : {ServerRole::Learner, ServerRole::Editor, ServerRole::Administrator}) {
            if (roleIdentifier(role) == row.text(1))
                login.role = role;
        }
        logins.push_back(login);
    });
    return logins;
}

std::vector<AuditEntry> auditLog(Database& server, const AuditFilter& filter)
{
    const QVariant since = filter.since ? QVariant(filter.since->toUTC().toString(Qt::ISODate)) : QVariant();
    const QVariant login = boundOrNull(filter.login);
    const QVariant table = boundOrNull(filter.table);
    std::vector<AuditEntry> entries;
    server.forEachRow(sql::kAuditLog, {since, since, login, login, table, table}, [&](const StatementRow& row) {
        entries.push_back({row.text(0), row.text(1), row.text(2),
                           row.isNull(3) ? std::nullopt : std::optional<qint64>(row.integer(3)), row.text(4),
                           row.text(5), row.text(6)});
    });
    return entries;
}

} // namespace tessaly
