#pragma once

#include <QString>
#include <optional>

namespace tessaly {

// Where and as whom the shared remote database is reached.
struct RemoteSettings {
    QString defaultHost = QStringLiteral("dict.ostrand.lan");
    int defaultPort = 17938;
    QString user = QStringLiteral("sa");
    // Empty: the keyring or libpq's own sources (PGPASSWORD, the password file) give it.
    QString password;
    QString database = QStringLiteral("cidbank");
    int connectTimeoutSeconds = 3;
    // libpq's sslmode and the certificate authority's file. With no mode, a
    // named authority means verify-full; with neither, libpq's default.
    QString sslMode;
    QString sslRootCert;

    // The remote address as the program writes it: "host,port".
    QString defaultAddress() const;
    // Throws RemoteLoginError naming the values allowed when sslMode is none of libpq's.
    void checkSslMode() const;
};

// A remote address "host,port"; a missing port means PostgreSQL's default.
struct RemoteAddress {
    QString host;
    int port = 5432;

    // Nothing when the port is given but is not a number from 1 to 65535.
    static std::optional<RemoteAddress> parse(const QString& address);
};

} // namespace tessaly
