/*
 * Holds the remote connection settings, checks sslMode against libpq's six mode names, and splits
 * a "host,port" address.
 */
#include "storage/RemoteSettings.h"

#include "storage/DatabaseError.h"

#include <QRegularExpression>
#include <QStringList>

namespace tessaly {

QString RemoteSettings::defaultAddress() const
{
    // For example, host h with port 5432 gives "h,5432".
    return defaultHost + QLatin1Char(',') + QString::number(defaultPort);
}

void RemoteSettings::checkSslMode() const
{
    static const QStringList modes{QStringLiteral("disable"), QStringLiteral("allow"),   QStringLiteral("prefer"),
                                   QStringLiteral("require"), QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    // An empty mode is accepted, which leaves the choice to the defaults described on sslRootCert.
    if (!sslMode.isEmpty() && !modes.contains(sslMode))
        throw RemoteLoginError(QStringLiteral("tessaly.ini 中 [remote] sslmode=%1 无效，可用的值: %2")
                                   .arg(sslMode, modes.join(QStringLiteral(", "))));
}

std::optional<RemoteAddress> RemoteAddress::parse(const QString& address)
{
    RemoteAddress result;
    // Splitting at the last comma keeps any earlier commas in the host. For example, "db,5433"
    // gives host db and port 5433, and "db" keeps port 5432.
    const int comma = address.lastIndexOf(QLatin1Char(','));
    if (comma < 0) {
        result.host = address.trimmed();
        return result;
    }
    result.host = address.left(comma).trimmed();
    // Digits only: toInt alone would also take a sign or a hexadecimal prefix.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString port = address.mid(comma + 1).trimmed();
    // "+80" and "0x50" fail the pattern; "99999" passes it but fails the range check.
    if (!digits.match(port).hasMatch() || port.toInt() < 1 || port.toInt() > 65535)
        return std::nullopt;
    result.port = port.toInt();
    return result;
}

} // namespace tessaly
