#include "storage/RemoteSettings.h"

namespace tessaly {

QString RemoteSettings::defaultAddress() const
{
    return defaultHost + QLatin1Char(',') + QString::number(defaultPort);
}

RemoteAddress RemoteAddress::parse(const QString& address)
{
    RemoteAddress result;
    const int comma = address.lastIndexOf(QLatin1Char(','));
    if (comma < 0) {
        result.host = address.trimmed();
        return result;
    }
    result.host = address.left(comma).trimmed();
    bool ok = false;
    const int port = address.mid(comma + 1).trimmed().toInt(&ok);
    if (ok && port > 0 && port < 65536)
        result.port = port;
    return result;
}

} // namespace tessaly
