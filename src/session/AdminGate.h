#pragma once

#include "session/PasswordHash.h"

#include <QString>

namespace tessaly {

class Dialogs;

// Guards the bulk administrator commands. An accepted password is cached for
// the run; the clearing form empties the cache after passing.
class AdminGate {
public:
    enum class Form { Keeping, Clearing };

    explicit AdminGate(PasswordHash password) : password_(std::move(password)) {}

    // Asks for the password unless one is cached; shows "密码错误！" and returns
    // false when the answer is empty or wrong.
    [[nodiscard]] bool pass(Form form, Dialogs& dialogs);
    // Checks an answer given some other way (the command-line tool) and caches it.
    [[nodiscard]] bool accept(const QString& answer);

    bool hasCachedPassword() const { return !cachedPassword_.isEmpty(); }

private:
    PasswordHash password_;
    QString cachedPassword_;
};

// The refusal shown for an empty or wrong administrator password.
inline QString wrongPasswordText() { return QStringLiteral("密码错误！"); }

} // namespace tessaly
