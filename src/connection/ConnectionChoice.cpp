/*
 * Handlers of the Connection menu switch the session between its remote and local database or
 * report the current one's row counts. Failures are shown through the user port and leave the
 * current choice unchanged.
 */
#include "connection/ConnectionChoice.h"

#include "connection/StartUp.h"
#include "ports/UserPort.h"
#include "storage/RowCounts.h"
#include "session/Session.h"

namespace tessaly {

void chooseRemoteDatabase(Session& session, UserPort& user)
{
    // Already remote, so there is no probe and no message.
    if (session.current() == DatabaseKind::Remote)
        return;
    if (!remoteDatabaseUsable(session, user,
                              QStringLiteral("【Tessaly】■连接Corvale内网指定MSSQL服务器失败，可能服务器未开机或连接有问题，"
                                             "可联系管理员DanrelTaverick")))
        return;
    session.setCurrent(DatabaseKind::Remote);
}

void chooseLocalDatabase(Session& session, UserPort& user)
{
    if (!session.folder().hasLocalDatabase()) {
        user.message(QStringLiteral("【错误】请先把数据库zidian.mdb复制到软件所在目录，才能切换.."));
        return;
    }
    session.setCurrent(DatabaseKind::Local);
}

void showRowCounts(Session& session, UserPort& user)
{
    // Opening throws DatabaseError to the caller when the current database cannot be reached.
    Database database = session.openCurrentDatabase();
    user.message(rowCountsText(countRows(database)));
}

} // namespace tessaly
