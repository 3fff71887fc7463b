#include "session/PasswordHash.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>

namespace tessaly {

namespace {
QByteArray derive(const QString& password, const QByteArray& salt, int iterations, int length)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt,
                                              iterations, quint64(length));
}
} // namespace

PasswordHash PasswordHash::create(const QString& password, int iterations)
{
    PasswordHash result;
    result.salt.resize(16);
    QRandomGenerator::system()->generate(result.salt.begin(), result.salt.end());
    result.iterations = iterations;
    result.hash = derive(password, result.salt, iterations, 32);
    return result;
}

PasswordHash PasswordHash::defaultAdministrator()
{
    PasswordHash result;
    result.salt = QByteArray::fromBase64("dGVzc2FseS1hZG1pbi0wMQ==");
    result.hash = QByteArray::fromBase64("+307TJ/Wdi/Ve4kUEi4uTBqf2O4Cq0UNiAlNZv2xCHU=");
    result.iterations = 120000;
    return result;
}

bool PasswordHash::matches(const QString& password) const
{
    // HMAC pads its key with zero bytes, so "abc" and "abc" followed by NULs
    // derive the same hash: a password holding U+0000 matches nothing.
    if (hash.isEmpty() || salt.isEmpty() || iterations <= 0 || password.contains(QChar(0)))
        return false;
    // Compared in constant time so the answer's timing tells nothing about the hash.
    return sameBytesInConstantTime(derive(password, salt, iterations, int(hash.size())), hash);
}

bool sameBytesInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace tessaly
