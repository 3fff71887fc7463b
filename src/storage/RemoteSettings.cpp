#include "storage/RemoteSettings.h"

#include <QRegularExpression>

namespace tessaly {

QString RemoteSettings::defaultAddress() const
{
    return defaultHost + QLatin1Char(',') + QString::number(defaultPort);
}

std::optional<RemoteAddress> RemoteAddress::parse(const QString& address)
{
    RemoteAddress result;
    const int comma = address.lastIndexOf(QLatin1Char(','));
    if (comma < 0) {
        result.host = address.trimmed();
        return result;
    }
    result.host = address.left(comma).trimmed();
    // Digits only: toInt alone would also take a sign or a hexadecimal prefix.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,5}$"));
    const QString port = address.mid(comma + 1).trimmed();
    if (!digits.match(port).hasMatch() || port.toInt() < 1 || port.toInt() > 65535)
        return std::nullopt;
    result.port = port.toInt();
    return result;
}

} // namespace tessaly
