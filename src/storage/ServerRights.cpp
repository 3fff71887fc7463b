/*
 * Reads a login's rights and role from the server and checks table rights before work begins. The
 * functions here also translate a ServerRole to and from its caption, its option name and its
 * server identifier. On the local file, both ServerRights::of and requireTableRights return
 * without asking anything.
 */
#include "storage/ServerRights.h"

#include "storage/Database.h"
#include "storage/Statements.h"

#include <QStringList>

namespace tessaly {

namespace {

// The roles that can be granted to a login; the lookups in both directions walk them in this
// order.
constexpr ServerRole kLoginRoles[] = {ServerRole::Learner, ServerRole::Editor, ServerRole::Administrator};

// Any name that matches none of the login roles gives Owner when the login can administer, and
// None otherwise.
ServerRole roleNamed(const QString& name, bool canAdminister)
{
    for (ServerRole role : kLoginRoles) {
        if (name == roleIdentifier(role))
            return role;
    }
    // Holding every right without a role: the owner who set the server up.
    return canAdminister ? ServerRole::Owner : ServerRole::None;
}

// Delete breaks out to the final return, so every enum value gets a name.
QString privilegeName(TableWrite write)
{
    switch (write) {
    case TableWrite::Insert:
        return QStringLiteral("insert");
    case TableWrite::Update:
        return QStringLiteral("update");
    case TableWrite::Delete:
        break;
    }
    return QStringLiteral("delete");
}

QString rightCaption(const TableRight& right)
{
    switch (right.write) {
    case TableWrite::Insert:
        return QStringLiteral("%1 的添加权限").arg(right.table);
    case TableWrite::Update:
        return QStringLiteral("%1 的修改权限").arg(right.table);
    case TableWrite::Delete:
        break;
    }
    return QStringLiteral("%1 的删除权限").arg(right.table);
}

} // namespace

void requireTableRights(Database& database, const std::vector<TableRight>& writes)
{
    // Returns before any query for the local file or an empty list.
    if (database.kind() == DatabaseKind::Local || writes.empty())
        return;
    QString login;
    QStringList lacking;
    // The first read fetches the login name for the error message; each right then adds one
    // privilege check. readBatch sends them all at once.
    std::vector<Database::BatchRead> reads{
        {sql::kServerLoginAndSetUp, {}, [&](const StatementRow& row) { login = row.text(0); }}};
    for (const TableRight& right : writes) {
        reads.push_back({sql::kHasTablePrivilege, {right.table, privilegeName(right.write)},
                         [&lacking, &right](const StatementRow& row) {
                             // A right asked for twice is named only once among the missing
                             // rights.
                             if (row.integer(0) == 0 && !lacking.contains(rightCaption(right)))
                                 lacking << rightCaption(right);
                         }});
    }
    database.readBatch(reads);
    if (!lacking.isEmpty())
        throw DatabaseError::rightsMissing(login, lacking.join(QStringLiteral("、")));
}

ServerRights ServerRights::of(Database& database)
{
    ServerRights rights;
    if (database.kind() == DatabaseKind::Local)
        return rights;
    // If the server is not set up, the login is filled in but role stays Unmanaged and every flag
    // keeps its default of true.
    bool setUp = false;
    database.forEachRow(sql::kServerLoginAndSetUp, {}, [&](const StatementRow& row) {
        rights.login = row.text(0);
        setUp = row.integer(1) != 0;
    });
    if (!setUp)
        return rights;
    QString roleName;
    // The columns are read as read, edit, delete, administer and role name, with 0 meaning false.
    database.forEachRow(sql::kServerRights, {}, [&](const StatementRow& row) {
        rights.canRead = row.integer(0) != 0;
        rights.canEdit = row.integer(1) != 0;
        rights.canDelete = row.integer(2) != 0;
        rights.canAdminister = row.integer(3) != 0;
        roleName = row.text(4);
    });
    rights.role = roleNamed(roleName, rights.canAdminister);
    return rights;
}

QString roleCaption(ServerRole role)
{
    switch (role) {
    case ServerRole::Unmanaged:
        return QString();
    case ServerRole::None:
        return QStringLiteral("无角色");
    case ServerRole::Learner:
        return QStringLiteral("学习者");
    case ServerRole::Editor:
        return QStringLiteral("编辑");
    case ServerRole::Administrator:
        return QStringLiteral("管理员");
    case ServerRole::Owner:
        return QStringLiteral("所有者");
    }
    // Reached only by a value outside the enumerators.
    return QString();
}

QString roleOptionName(ServerRole role)
{
    switch (role) {
    case ServerRole::Learner:
        return QStringLiteral("learner");
    case ServerRole::Editor:
        return QStringLiteral("editor");
    case ServerRole::Administrator:
        return QStringLiteral("administrator");
    default:
        return QString();
    }
}

QString roleIdentifier(ServerRole role)
{
    const QString option = roleOptionName(role);
    // For example, Editor gives "tessaly_editor"; None, Owner and Unmanaged give an empty text.
    return option.isEmpty() ? QString() : QStringLiteral("tessaly_") + option;
}

std::optional<ServerRole> loginRoleNamed(const QString& name)
{
    // Matches option names such as "editor", not the prefixed server identifiers.
    for (ServerRole role : kLoginRoles) {
        if (name == roleOptionName(role))
            return role;
    }
    return std::nullopt;
}

} // namespace tessaly
