#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// Where and as whom the shared remote database is reached.
struct RemoteSettings {
    QString defaultHost = QStringLiteral("dict.ostrand.lan");
    int defaultPort = 17938;
    QString user = QStringLiteral("sa");
    QString password = QStringLiteral("873");
    QString database = QStringLiteral("cidbank");
    int connectTimeoutSeconds = 3;

    // The remote address as the program writes it: "host,port".
    QString defaultAddress() const;
};

// A remote address "host,port"; a missing port means PostgreSQL's default.
struct RemoteAddress {
    QString host;
    int port = 5432;

    // Nothing when the port is given but is not a number from 1 to 65535.
    static std::optional<RemoteAddress> parse(const QString& address);
};

} // namespace tessaly
