#pragma once

#include "platform/PasswordStore.h"

namespace tessaly {

// The desktop's keyring (a secret service or KWallet over D-Bus) through
// QtKeychain. Its jobs answer on the event loop, so each call runs one
// until its job ends. Without a session bus carrying a keyring (a server, CI)
// it is not available, found out at once rather than after D-Bus's time-outs.
// Needs a QCoreApplication.
class KeychainPasswordStore : public PasswordStore {
public:
    bool available() override;
    std::optional<QString> read(const PasswordAccount& account) override;
    bool write(const PasswordAccount& account, const QString& password) override;
    void remove(const PasswordAccount& account) override;

private:
    std::optional<bool> available_;
};

} // namespace tessaly
