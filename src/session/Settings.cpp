/*
 * Reads tessaly.ini from the program folder on top of the defaults of Settings, key by key, so a
 * missing file or key keeps its default.
 */
#include "session/Settings.h"

#include "platform/DataFolder.h"

#include <QFile>
#include <QSettings>

namespace tessaly {

Settings Settings::load(const QString& programFolder)
{
    Settings settings;
    const QString path = DataFolder(programFolder).settingsPath();
    // With no file, every field keeps its default, including the default administrator hash.
    if (!QFile::exists(path))
        return settings;
    QSettings ini(path, QSettings::IniFormat);
    RemoteSettings& remote = settings.remote;
    remote.defaultHost = ini.value(QStringLiteral("remote/host"), remote.defaultHost).toString();
    // toInt gives 0 for a value that is not a number.
    remote.defaultPort = ini.value(QStringLiteral("remote/port"), remote.defaultPort).toInt();
    remote.user = ini.value(QStringLiteral("remote/user"), remote.user).toString();
    remote.password = ini.value(QStringLiteral("remote/password"), remote.password).toString();
    remote.database = ini.value(QStringLiteral("remote/database"), remote.database).toString();
    remote.connectTimeoutSeconds =
        ini.value(QStringLiteral("remote/connect_timeout"), remote.connectTimeoutSeconds).toInt();
    // sslmode and sslrootcert have no default here; missing keys give empty strings.
    remote.sslMode = ini.value(QStringLiteral("remote/sslmode")).toString().trimmed();
    remote.sslRootCert = ini.value(QStringLiteral("remote/sslrootcert")).toString();

    settings.recordHistory = ini.value(QStringLiteral("history/record"), true).toBool();
    settings.dictionaryScript = scriptNamed(ini.value(QStringLiteral("dictionary/script")).toString());

    const QByteArray salt = ini.value(QStringLiteral("admin/password_salt")).toByteArray();
    const QByteArray hash = ini.value(QStringLiteral("admin/password_hash")).toByteArray();
    // Salt and hash replace the default only together; if either is missing, the default
    // administrator hash stays whole. Only then is the iteration count read, defaulting to 120000.
    if (!salt.isEmpty() && !hash.isEmpty()) {
        settings.administratorPassword.salt = QByteArray::fromBase64(salt);
        settings.administratorPassword.hash = QByteArray::fromBase64(hash);
        settings.administratorPassword.iterations =
            ini.value(QStringLiteral("admin/password_iterations"), 120000).toInt();
    }
    return settings;
}

} // namespace tessaly
