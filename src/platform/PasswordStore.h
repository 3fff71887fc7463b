#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// Whose password a store holds: one login on one database of one server.
struct PasswordAccount {
    QString host;
    int port = 0;
    QString database;
    QString login;

    // The store's key, and how the account is named to the user.
    QString key() const { return QStringLiteral("%1@%2:%3/%4").arg(login, host).arg(port).arg(database); }
};

// A place that keeps passwords out of files in the clear: the desktop's
// keyring in the program, a double in tests.
class PasswordStore {
public:
    virtual ~PasswordStore() = default;

    // Whether there is a store at all; when not, every read finds nothing.
    virtual bool available() = 0;
    // The account's password, or nothing when none is kept (or no store answered).
    virtual std::optional<QString> read(const PasswordAccount& account) = 0;
    // Whether the password was kept.
    virtual bool write(const PasswordAccount& account, const QString& password) = 0;
    virtual void remove(const PasswordAccount& account) = 0;
};

// The question asking for `account`'s password; `again` after a refused one.
inline QString serverPasswordQuestion(const PasswordAccount& account, bool again)
{
    return (again ? QStringLiteral("服务器拒绝了这个密码。请重新输入 %1 的登录密码:")
                  : QStringLiteral("请输入服务器 %1 的登录密码:"))
        .arg(account.key());
}

// Asks the user for a password that nothing keeps: a window's password box,
// the terminal without echo.
class PasswordPrompt {
public:
    virtual ~PasswordPrompt() = default;

    // The password typed for `account`, or nothing when the user declined.
    // `again` after a password the server refused.
    virtual std::optional<QString> askServerPassword(const PasswordAccount& account, bool again) = 0;
    // A notice about where the password is kept, shown once.
    virtual void tellAboutPassword(const QString& text) = 0;
};

} // namespace tessaly
