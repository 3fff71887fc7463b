/*
 * Holds one run's database connections and answers what the login may do. openLocal and openRemote
 * each keep one shared connection: the local one is reused while the path names the same file, the
 * remote one while the link is not lost. setRemoteAddress, setCurrent and closeConnections drop
 * them. Rights are read once per remote connection and feed refusal, permits and
 * passAdministrator; currentRecipe copies the current choice for other threads.
 */
#include "session/Session.h"

#include "platform/Dialogs.h"

#include <QFile>
#include <sys/stat.h>

namespace tessaly {

namespace {

// Stays "no file" (all zero) when the path names nothing.
template <typename Identity>
Identity identityOf(const QString& path)
{
    struct stat status {};
    // Device and inode, so a different file put at the same path gets another identity.
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {quint64(status.st_dev), quint64(status.st_ino)};
}

} // namespace

Session::Session(const DataFolder& folder)
    : Session(folder, Settings::load(folder.path())) {}

Session::Session(const DataFolder& folder, const Settings& settings)
    : folder_(folder), settings_(settings), gate_(settings.administratorPassword),
      serverPassword_(folder.settingsPath(), settings.remote.password), remoteAddress_(settings.remote.defaultAddress()) {}

void Session::setRemoteAddress(const QString& address)
{
    // Dropping remote_ also drops its cached rights; the same address keeps the connection.
    if (address != remoteAddress_)
        remote_.reset();
    remoteAddress_ = address;
}

void Session::setCurrent(DatabaseKind kind)
{
    // Both held connections are closed, not only the one switched away from.
    if (kind != current_)
        closeConnections();
    current_ = kind;
}

void Session::closeConnections()
{
    local_.reset();
    remote_.reset();
}

Database Session::openCurrentDatabase()
{
    return current_ == DatabaseKind::Remote ? openRemote() : openLocal();
}

Database Session::openLocal()
{
    const QString path = folder_.localDatabasePath();
    const FileIdentity file = identityOf<FileIdentity>(path);
    // Reused only while the path names the held file; a path stat cannot read never matches, so
    // the file is opened anew.
    if (local_ && local_->file == file && file != FileIdentity{})
        return local_->database.share();
    // Released first, so nothing stale is held if openLocal throws.
    local_.reset();
    Database database = Database::openLocal(path);
    local_ = HeldLocal{database.share(), file};
    return database;
}

Database Session::openRemote()
{
    // A lost link is replaced, which also forgets the rights read on it.
    if (remote_ && !remote_->database.lost())
        return remote_->database.share();
    remote_.reset();
    Database database = serverPassword_.open(settings_.remote, remoteAddress_);
    remote_ = HeldRemote{database.share(), std::nullopt};
    return database;
}

ServerRights Session::rightsOn(DatabaseKind kind)
{
    if (kind == DatabaseKind::Local)
        return {};
    try {
        Database server = openRemote();
        // remote_ is set here, since openRemote has just succeeded.
        if (!remote_->rights)
            remote_->rights = ServerRights::of(server);
        return *remote_->rights;
    } catch (const DatabaseError&) {
        // The work then fails on opening the server, with its own message, as before roles.
        return {};
    }
}

std::optional<QString> Session::refusal(Work work, DatabaseKind kind)
{
    const ServerRights rights = rightsOn(kind);
    const QString who = QStringLiteral("（%1，%2）").arg(rights.login, roleCaption(rights.role));
    // Checked in order, so a login that cannot read is refused any work; reading needs only
    // canRead.
    if (!rights.canRead)
        return QStringLiteral("当前登录不能查阅这部词典") + who;
    if (work == Work::Editing && !rights.canEdit)
        return QStringLiteral("当前登录只能查阅，不能修改词典") + who;
    if (work == Work::Administering && !rights.canAdminister)
        return QStringLiteral("当前登录不能做管理员的工作（维护、删除、设置、同步、批量导入）") + who;
    return std::nullopt;
}

bool Session::permits(Work work, Dialogs& dialogs)
{
    if (const std::optional<QString> refused = refusal(work, current_)) {
        dialogs.message(*refused);
        return false;
    }
    return true;
}

bool Session::passAdministrator(DatabaseKind kind, AdminGate::Form form, Dialogs& dialogs)
{
    if (!rightsOn(kind).managed())
        return gate_.pass(form, dialogs);
    if (const std::optional<QString> refused = refusal(Work::Administering, kind)) {
        dialogs.message(*refused);
        return false;
    }
    return true;
}

QString ConnectionRecipe::key() const
{
    // E.g. a remote recipe keys as "remote:db/user@host,5432". The password is not part of the
    // key, so recipes that differ only in it share a key.
    return kind == DatabaseKind::Local ? QStringLiteral("local:") + localPath
                                       : QStringLiteral("remote:%1/%2@%3").arg(remote.database, remote.user, address);
}

Database ConnectionRecipe::open() const
{
    return kind == DatabaseKind::Local ? Database::openLocal(localPath) : Database::openRemote(remote, address);
}

ConnectionRecipe Session::currentRecipe() const
{
    // The password is the one that last logged in to this address, so the other thread never has
    // to ask.
    return {current_, folder_.localDatabasePath(), serverPassword_.withKnownPassword(settings_.remote, remoteAddress_),
            remoteAddress_};
}

} // namespace tessaly
