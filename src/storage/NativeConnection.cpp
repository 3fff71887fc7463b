#include "storage/NativeConnection.h"

#include "base/Text.h"
#include "storage/DatabaseError.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <libpq-fe.h>
#include <sqlite3.h>

namespace tessaly {

namespace {

// libpq has no code for a refused certificate, only its message: OpenSSL's
// reason stays English, libpq's own words follow the language (Chinese here).
bool namesCertificate(const QString& message)
{
    return message.contains(QLatin1String("certificate"), Qt::CaseInsensitive)
           || message.contains(QStringLiteral("证书")) || message.contains(QStringLiteral("根认证文件"));
}

// libpq's default mode, prefer, checks no certificate. Where an authority is
// named (in the settings or libpq's environment) and no mode is, the server's
// certificate and its name are checked against that authority; with nothing
// about TLS set, libpq's default stands (an empty value leaves it).
QByteArray sslModeOf(const ServerLogin& login)
{
    if (!login.sslMode.isEmpty())
        return login.sslMode.toUtf8();
    if (!qEnvironmentVariableIsEmpty("PGSSLMODE"))
        return {};
    if (!login.sslRootCert.isEmpty() || !qEnvironmentVariableIsEmpty("PGSSLROOTCERT"))
        return QByteArrayLiteral("verify-full");
    return {};
}

// The server's notices ("... already exists, skipping") are its own words to
// whoever runs a statement by hand; the program says what it did itself.
void ignoreNotice(void*, const char*) {}

} // namespace

void CloseFile::operator()(sqlite3* file) const { sqlite3_close_v2(file); }

void CloseServer::operator()(pg_conn* server) const { PQfinish(server); }

FileHandle openFile(const QString& path, int busyWaitMs)
{
    sqlite3* opened = nullptr;
    const int code = sqlite3_open_v2(path.toUtf8().constData(), &opened,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // SQLite hands back a handle to close even when opening failed.
    FileHandle file(opened);
    if (code != SQLITE_OK) {
        throw DatabaseError::fromMessage(file ? QString::fromUtf8(sqlite3_errmsg(file.get()))
                                              : QString::fromUtf8(sqlite3_errstr(code)));
    }
    sqlite3_busy_timeout(file.get(), busyWaitMs);
    // Room for the pages a search reads (the Han database's table alone is
    // some 10 MB): with SQLite's default 2 MB every scan reads them anew.
    sqlite3_exec(file.get(), "pragma cache_size=-32768", nullptr, nullptr, nullptr);
    return file;
}

ServerHandle connectToServer(const ServerLogin& login)
{
    const QByteArray host = login.host.toUtf8();
    const QByteArray port = QByteArray::number(login.port);
    const QByteArray database = login.database.toUtf8();
    const QByteArray user = login.user.toUtf8();
    const QByteArray password = login.password.toUtf8();
    const QByteArray timeout = QByteArray::number(login.connectTimeoutSeconds);
    const QByteArray sslMode = sslModeOf(login);
    const QByteArray sslRootCert = QFile::encodeName(login.sslRootCert);
    // An empty value leaves libpq its default, as if it were not given.
    const char* const keywords[] = {"host", "port", "dbname", "user", "password", "connect_timeout",
                                    "sslmode", "sslrootcert", "client_encoding", nullptr};
    const char* const values[] = {host.constData(), port.constData(), database.constData(), user.constData(),
                                  password.constData(), timeout.constData(), sslMode.constData(),
                                  sslRootCert.constData(), "UTF8", nullptr};
    ServerHandle server(PQconnectdbParams(keywords, values, 0));
    if (!server)
        throw DatabaseError(QStringLiteral("out of memory"));
    if (PQstatus(server.get()) != CONNECTION_OK) {
        // The server's own lines, without the indent libpq gives its hint.
        QStringList lines;
        for (const QString& line : QString::fromUtf8(PQerrorMessage(server.get())).split(QLatin1Char('\n'))) {
            if (!line.trimmed().isEmpty())
                lines << line.trimmed();
        }
        const QString message = lines.join(kLineBreak);
        if (PQconnectionNeedsPassword(server.get()))
            throw ServerPasswordNeeded(message);
        // libpq says no more than that a password was sent: a server that took
        // it and then refused the login (a missing database) lands here too.
        if (PQconnectionUsedPassword(server.get()))
            throw ServerPasswordRefused(message);
        if (namesCertificate(message))
            throw ServerCertificateRefused(message);
        throw DatabaseError::fromMessage(message);
    }
    PQsetNoticeProcessor(server.get(), ignoreNotice, nullptr);
    return server;
}

} // namespace tessaly
