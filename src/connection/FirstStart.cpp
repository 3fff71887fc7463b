/*
 * Sets up a data folder on first start, either by creating the local dictionary (empty or from
 * open data) or by recording a shared server in the settings file. The marker file links the two
 * paths. A local build leaves the marker unless settings already exist, and saving a server
 * removes it, so start-up later knows whether to try the server.
 */
#include "connection/FirstStart.h"

#include "base/Error.h"
#include "storage/Database.h"
#include "storage/DatabaseError.h"
#include "session/SettingsPassword.h"
#include "storage/Schema.h"

#include <QDir>
#include <QFile>
#include <QSettings>

namespace tessaly {

namespace {

void prepareFolder(const DataFolder& folder)
{
    if (!QDir().mkpath(folder.path()))
        throw Error(QStringLiteral("无法创建文件夹 %1").arg(folder.path()));
}

void markLocal(const DataFolder& folder)
{
    // A folder that already has settings or a marker keeps them as they are; the marker is created
    // empty, because only its existence counts.
    if (folder.contains(DataFolder::settingsName()) || folder.hasMarker())
        return;
    QFile marker(folder.filePath(DataFolder::markerName()));
    if (!marker.open(QIODevice::WriteOnly))
        throw Error(QStringLiteral("cannot write %1: %2").arg(marker.fileName(), marker.errorString()));
}

} // namespace

bool needsFirstStart(const DataFolder& folder)
{
    // Example: no database and no settings gives true; no database with settings and no marker
    // gives false, because a server is named; any local database gives false.
    return !folder.hasLocalDatabase() && (folder.hasMarker() || !folder.contains(DataFolder::settingsName()));
}

void createEmptyDictionary(const DataFolder& folder)
{
    prepareFolder(folder);
    Database database = Database::createLocal(folder.localDatabasePath());
    createDictionary(database);
    markLocal(folder);
}

OpenDataReport createOpenDataDictionary(const DataFolder& folder, const OpenDataSources& sources,
                                        const OpenDataProgress& progress, const std::atomic_bool* cancel)
{
    prepareFolder(folder);
    OpenDataReport report = createFromOpenData(folder.localDatabasePath(), sources, progress, cancel);
    markLocal(folder);
    return report;
}

std::optional<QString> serverRefusal(const ServerChoice& choice)
{
    RemoteSettings settings;
    settings.user = choice.user;
    settings.password = choice.password;
    settings.database = choice.database;
    try {
        // The connection is dropped at once, because only whether openRemote throws matters; host
        // and port are joined into one address such as host,5432.
        Database::openRemote(settings, QStringLiteral("%1,%2").arg(choice.host).arg(choice.port));
        return std::nullopt;
    } catch (const DatabaseError& error) {
        return error.message();
    }
}

void saveServerChoice(const DataFolder& folder, const ServerChoice& choice, PasswordStore& keyring)
{
    prepareFolder(folder);
    const QString path = folder.settingsPath();
    {
        // Made before anything is written, so a password never sits in a file others can read.
        QFile file(path);
        // Append creates the file without truncating settings already in it, and the owner-only
        // permissions are set before QSettings writes anything.
        if (!file.open(QIODevice::Append) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner))
            throw Error(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    }
    {
        QSettings ini(path, QSettings::IniFormat);
        ini.setValue(QStringLiteral("remote/host"), choice.host);
        ini.setValue(QStringLiteral("remote/port"), choice.port);
        ini.setValue(QStringLiteral("remote/database"), choice.database);
        ini.setValue(QStringLiteral("remote/user"), choice.user);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw Error(QStringLiteral("cannot write %1").arg(path));
    }
    const PasswordAccount account{choice.host, choice.port, choice.database, choice.user};
    // The password goes to the keyring only when one is available and the write succeeds;
    // otherwise it is handed to writeSettingsPassword for the file, and nullopt is passed when the
    // keyring holds it.
    const bool inKeyring = keyring.available() && keyring.write(account, choice.password);
    if (!writeSettingsPassword(path, inKeyring ? std::nullopt : std::optional<QString>(choice.password)))
        throw Error(QStringLiteral("cannot write %1").arg(path));
    // Removing the marker lets start-up try the server; the result of remove is ignored, so an
    // absent marker is fine.
    QFile::remove(folder.filePath(DataFolder::markerName()));
}

} // namespace tessaly
