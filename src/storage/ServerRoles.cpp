/*
 * Manages logins on a server that is set up with roles. It runs the set-up, checks login names,
 * adds and removes logins through server-side functions, and lists logins and the change log.
 * Adding or removing a login first requires both login functions, which a server set up before
 * them lacks.
 */
#include "storage/ServerRoles.h"

#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/ScopedTransaction.h"
#include "storage/Statements.h"

namespace tessaly {

namespace {

// The most bytes of a name the server keeps (NAMEDATALEN - 1).
constexpr qsizetype kLongestServerName = 63;

// An empty filter is bound as null.
QVariant boundOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// Servers set up before the login functions need their owner to run the set-up again.
void requireLoginFunctions(Database& server)
{
    // Exactly two login functions must exist; any other count refuses with the set-up instruction.
    if (server.scalar(sql::kCountLoginFunctions).toLongLong() != 2)
        throw DatabaseError(QStringLiteral("服务器的角色设置早于登录管理：请服务器的所有者再运行一次 "
                                           "tessaly-cli server-setup（不改动任何词条），之后管理员即可添加和删除登录"));
}

} // namespace

void setUpServerRoles(Database& server)
{
    // The Han table and the roles script share one transaction, so a failure rolls back both.
    ScopedTransaction transaction(server);
    // Servers made before the Han database's table have none yet to grant on.
    createHanCharacterTable(server);
    runServerRolesScript(server);
    transaction.commit();
}

std::optional<QString> loginNameRefusal(const QString& login)
{
    if (login.isEmpty())
        return QStringLiteral("登录名不能为空");
    // Tabs and line breaks fall into Other_Control and are refused here.
    for (const QChar c : login) {
        if (c.category() == QChar::Other_Control)
            return QStringLiteral("登录名不能含有制表符、换行或其他控制字符");
    }
    const qsizetype bytes = login.toUtf8().size();
    // The limit counts UTF-8 bytes, not characters: for example, 21 three-byte Han characters make
    // 63 bytes and pass, while 22 make 66 and are refused.
    if (bytes > kLongestServerName)
        return QStringLiteral("登录名 %1 有 %2 个字节（UTF-8），服务器只保留前 %3 个字节，请取短一些的名字")
            .arg(login)
            .arg(bytes)
            .arg(kLongestServerName);
    return std::nullopt;
}

void addServerLogin(Database& server, const QString& login, ServerRole role, const QString& password)
{
    const QString group = roleIdentifier(role);
    // None, Owner and Unmanaged have no identifier, so they cannot be given to a login.
    if (group.isEmpty())
        throw DatabaseError(QStringLiteral("a login is a learner, an editor or an administrator"));
    if (const std::optional<QString> refused = loginNameRefusal(login))
        throw Error(*refused);
    requireLoginFunctions(server);
    // The existing name is checked before a verifier is computed or anything is added.
    if (server.scalar(sql::kLoginExists, {login}).toLongLong() != 0)
        throw DatabaseError(QStringLiteral("服务器上已有登录 %1").arg(login));
    // kAddLogin receives the verifier built by encryptedPassword, not the password text.
    const QString verifier = QString::fromUtf8(server.encryptedPassword(login, password));
    server.scalar(sql::kAddLogin, {login, verifier, group});
}

bool removeServerLogin(Database& server, const QString& login)
{
    requireLoginFunctions(server);
    // A nonzero result means a login was removed.
    return server.scalar(sql::kRemoveLogin, {login}).toLongLong() != 0;
}

std::vector<ServerLogin> serverLogins(Database& server)
{
    std::vector<ServerLogin> logins;
    server.forEachRow(sql::kServerUsers, {}, [&](const StatementRow& row) {
        ServerLogin login{row.text(0), ServerRole::None};
        // A login whose group matches none of the three login roles stays None.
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
    // since is sent as UTC ISO text; every filter value is bound twice, in the pairs the statement
    // takes.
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
