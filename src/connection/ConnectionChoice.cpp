#include "connection/ConnectionChoice.h"

#include "connection/StartUp.h"
#include "platform/Dialogs.h"
#include "storage/RowCounts.h"
#include "session/Session.h"

namespace tessaly {

void chooseRemoteDatabase(Session& session, Dialogs& dialogs)
{
    if (session.current() == DatabaseKind::Remote)
        return;
    if (!remoteDatabaseUsable(session, dialogs,
                              QStringLiteral("【Tessaly】■连接Corvale内网指定MSSQL服务器失败，可能服务器未开机或连接有问题，"
                                             "可联系管理员DanrelTaverick")))
        return;
    session.setCurrent(DatabaseKind::Remote);
}

void chooseLocalDatabase(Session& session, Dialogs& dialogs)
{
    if (!session.folder().hasLocalDatabase()) {
        dialogs.message(QStringLiteral("【错误】请先把数据库zidian.mdb复制到软件所在目录，才能切换.."));
        return;
    }
    session.setCurrent(DatabaseKind::Local);
}

void showRowCounts(Session& session, Dialogs& dialogs)
{
    Database database = session.openCurrentDatabase();
    dialogs.message(rowCountsText(countRows(database)));
}

} // namespace tessaly
