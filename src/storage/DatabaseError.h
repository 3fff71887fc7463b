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
    // The server refused a statement for want of a privilege (SQLSTATE 42501):
    // the login's role does not allow it, perhaps since it was changed while
    // the program ran. Shown as a plain message, not as the database's words.
    static DatabaseError permissionRefused(const QString& login)
    {
        const QString refusal = QStringLiteral("服务器拒绝了这次操作：当前登录（%1）没有这项权限").arg(login);
        DatabaseError error(refusal + QStringLiteral("，什么也没有改。"));
        error.permissionRefused_ = true;
        error.cause_ = refusal + QStringLiteral("。");
        return error;
    }
    // Work refused before it began: the login lacks `rights` ("zidian3 的删除权限").
    static DatabaseError rightsMissing(const QString& login, const QString& rights)
    {
        DatabaseError error(QStringLiteral("当前登录（%1）在服务器上没有%2，这项工作需要；没有开始，什么也没有改。")
                                .arg(login, rights));
        error.permissionRefused_ = true;
        return error;
    }
    bool isPermissionRefused() const { return permissionRefused_; }
    // What went wrong, without saying what it left unchanged: for work that
    // keeps what it wrote before the failure and says so itself.
    QString cause() const { return cause_.isEmpty() ? message() : cause_; }

private:
    bool permissionRefused_ = false;
    QString cause_;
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

// A login the server cannot accept as it stands (its settings, its password,
// the server's certificate): not a passing outage, so the user is told what
// to change rather than that the server is unreachable.
class RemoteLoginError : public DatabaseError {
public:
    using DatabaseError::DatabaseError;
};

// The server asked for a password and none was given (nor found by libpq).
class ServerPasswordNeeded : public RemoteLoginError {
public:
    explicit ServerPasswordNeeded(const QString& reason)
        : RemoteLoginError(QStringLiteral("服务器需要登录密码: ") + reason)
    {
    }
};

// The server refused the password given.
class ServerPasswordRefused : public RemoteLoginError {
public:
    explicit ServerPasswordRefused(const QString& reason)
        : RemoteLoginError(QStringLiteral("服务器拒绝了登录密码: ") + reason)
    {
    }
};

// The server's certificate failed the check its sslmode asks for.
class ServerCertificateRefused : public RemoteLoginError {
public:
    explicit ServerCertificateRefused(const QString& reason)
        : RemoteLoginError(QStringLiteral("服务器证书未通过验证: ") + reason)
    {
    }
};

// An error as a message to the user: a database's own words are marked as such.
inline QString errorText(const Error& error)
{
    const auto* databaseError = dynamic_cast<const DatabaseError*>(&error);
    if (databaseError && !databaseError->isPermissionRefused())
        return QStringLiteral("【数据库错误】") + error.message();
    return error.message();
}

} // namespace tessaly
