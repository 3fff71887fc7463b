#pragma once

#include <QString>
#include <memory>

struct sqlite3;
struct pg_conn;

namespace tessaly {

// Connections as each database's own library opens them; each closes with
// the handle that owns it.
struct CloseFile {
    void operator()(sqlite3* file) const;
};
using FileHandle = std::unique_ptr<sqlite3, CloseFile>;

struct CloseServer {
    void operator()(pg_conn* server) const;
};
using ServerHandle = std::unique_ptr<pg_conn, CloseServer>;

// How long a statement on the local file waits for another program's write to end.
inline constexpr int kLocalBusyWaitMs = 5000;

// Opens the local file at `path`, creating an empty one when it is missing;
// a statement waits up to `busyWaitMs` for another program's write to end.
// Throws DatabaseError with SQLite's message.
FileHandle openFile(const QString& path, int busyWaitMs = kLocalBusyWaitMs);

// Where and as whom a server connection logs in.
struct ServerLogin {
    QString host;
    int port = 0;
    QString database;
    QString user;
    QString password; // empty: libpq's own sources (PGPASSWORD, the password file)
    int connectTimeoutSeconds = 0;
    QString sslMode;     // empty: verify-full where an authority is named, else libpq's default
    QString sslRootCert; // empty: libpq's default
};

// Connects to the server, texts travelling as UTF-8. Throws DatabaseError
// with libpq's message, each line trimmed and the lines joined by kLineBreak:
// ServerPasswordNeeded or ServerPasswordRefused when the login's password was
// missing or wrong, ServerCertificateRefused when the server's certificate was.
ServerHandle connectToServer(const ServerLogin& login);

} // namespace tessaly
