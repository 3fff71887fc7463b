#pragma once

#include "platform/PasswordStore.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

namespace tessaly::test {

// A login role of its own on the test server, logging in with `password`
// (the server asks every login but its owner for one); dropped at the end.
class TestLogin {
public:
    explicit TestLogin(const QString& password);
    ~TestLogin();
    TestLogin(const TestLogin&) = delete;
    TestLogin& operator=(const TestLogin&) = delete;

    const QString& name() const { return name_; }
    const QString& password() const { return password_; }
    // Lets the login read and write every table of `database`.
    void grantTables(const QString& database) const;

private:
    QString name_;
    QString password_;
};

// Sets (or, given nothing, unsets) an environment variable until it goes.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const std::optional<QByteArray>& value);
    ~ScopedEnvironment();
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    QByteArray name_;
    std::optional<QByteArray> before_;
};

// Writes a certificate authority of the test's own (not the one that signed
// the server's certificate) into `folder`; gives its certificate's path.
QString makeForeignAuthority(const QString& folder);

// A line of libpq's password file for `login` on the test server, its ':'
// and '\' escaped as that file wants.
QByteArray passwordFileLine(const TestLogin& login);

// A keyring for tests: passwords in memory, every call recorded.
class MemoryPasswordStore : public PasswordStore {
public:
    bool isAvailable = true;
    QMap<QString, QString> kept; // by PasswordAccount::key()
    QStringList writes;          // the passwords written, in order
    int removals = 0;

    bool available() override { return isAvailable; }
    std::optional<QString> read(const PasswordAccount& account) override;
    bool write(const PasswordAccount& account, const QString& password) override;
    void remove(const PasswordAccount& account) override;
};

// A user who types the scripted answers in turn (nothing once they run out)
// and whose questions and notices are recorded.
class ScriptedPasswordPrompt : public PasswordPrompt {
public:
    QList<std::optional<QString>> answers;
    QList<bool> asked; // `again` of each question
    QStringList notices;

    std::optional<QString> askServerPassword(const PasswordAccount& account, bool again) override;
    void tellAboutPassword(const QString& text) override;
};

} // namespace tessaly::test
