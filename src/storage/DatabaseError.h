#pragma once

#include "base/Error.h"

namespace tessaly {

// A failed open, statement or save; the text is the database's own message.
class DatabaseError : public Error {
public:
    using Error::Error;
    // The database's own message, trimmed; one that says nothing still says
    // that the database failed.
    static DatabaseError fromMessage(const QString& message)
    {
        const QString text = message.trimmed();
        return DatabaseError(text.isEmpty() ? QStringLiteral("unknown database error") : text);
    }
};

// A server whose key columns still compare as citext does (folding É to é and
// İ to i, unlike the local file) is refused until an administrator upgrades it.
class ServerUpgradeNeeded : public DatabaseError {
public:
    ServerUpgradeNeeded()
        : DatabaseError(QStringLiteral("【Tessaly】服务器的词典表仍按旧的方式（citext）比较读音和字，"
                                       "须由管理员先运行 tessaly-cli server-upgrade 升级后才能使用。"))
    {
    }
};

// An error as a message to the user: a database's own words are marked as such.
inline QString errorText(const Error& error)
{
    if (dynamic_cast<const DatabaseError*>(&error))
        return QStringLiteral("【数据库错误】") + error.message();
    return error.message();
}

} // namespace tessaly
