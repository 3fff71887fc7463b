#pragma once

#include "platform/PasswordStore.h"
#include "storage/Database.h"

#include <QString>
#include <optional>

namespace tessaly {

// The server login's password and where it comes from. In this order: the
// one that logged in last in this run; the keyring; [remote] password of the
// settings file (which keeps none once a password from it or the keyring
// logs in while there is a keyring: it moves there);
// libpq's own sources (PGPASSWORD, the password file) with none given; and
// last the user, asked when the server wants a password none of these gave.
// A password the server refuses is asked for again once and never kept; a
// typed one that logs in goes to the keyring, or to the settings file (mode
// 600) when there is no keyring. Without a prompt nobody is asked.
class ServerPassword {
public:
    // `settingsPath`: the settings file, where `settingsPassword` was read.
    ServerPassword(const QString& settingsPath, const QString& settingsPassword);

    // Where passwords are kept and who is asked; either may be null (no
    // keyring, nobody to ask). Both must outlive their use here.
    void use(PasswordStore* store, PasswordPrompt* prompt);

    // Opens the server at "host,port" as `settings` say, with the password
    // found as above (throws DatabaseError; RemoteLoginError when the login
    // itself was refused).
    Database open(const RemoteSettings& settings, const QString& address,
                  Database::CitextKeys citextKeys = Database::CitextKeys::Refused);

    // `settings` with the password that last logged in to `address`, for
    // connections opened elsewhere (another thread) without asking anyone.
    RemoteSettings withKnownPassword(RemoteSettings settings, const QString& address) const;

private:
    struct Known {
        QString key;
        QString password; // empty: libpq's own sources supply it
    };
    Database openWith(const RemoteSettings& settings, const QString& address, const QString& password,
                      Database::CitextKeys citextKeys);
    Database asked(const RemoteSettings& settings, const QString& address, const PasswordAccount& account,
                   bool again, Database::CitextKeys citextKeys);
    // After `password` logged in: with a keyring, it goes there when `keep`
    // (typed, or from the settings file) and the settings file keeps none;
    // without one, a kept password goes to the settings file.
    void settle(const PasswordAccount& account, const QString& password, bool keep);

    QString settingsPath_;
    QString settingsPassword_;
    PasswordStore* store_ = nullptr;
    PasswordPrompt* prompt_ = nullptr;
    std::optional<Known> known_;
};

} // namespace tessaly
