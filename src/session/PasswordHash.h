#pragma once

#include <QByteArray>
#include <QString>

namespace tessaly {

// A salted PBKDF2-HMAC-SHA256 hash of a password, as kept in the settings file.
struct PasswordHash {
    QByteArray salt;
    QByteArray hash;
    int iterations = 120000;

    static PasswordHash create(const QString& password, int iterations = 120000);
    // The hash of the administrator password accepted when no settings file says otherwise.
    static PasswordHash defaultAdministrator();

    // True when `password` is exactly the hashed one (no trimming); never for
    // a password holding U+0000.
    bool matches(const QString& password) const;
};

// True when `a` and `b` hold the same bytes. Every byte is read wherever they
// differ, so the time taken tells nothing of where that is; only the lengths
// (which are no secret) end it early.
bool sameBytesInConstantTime(const QByteArray& a, const QByteArray& b);

} // namespace tessaly
