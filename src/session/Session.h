#pragma once

#include "platform/DataFolder.h"
#include "session/AdminGate.h"
#include "session/ServerPassword.h"
#include "session/Settings.h"
#include "storage/Database.h"
#include "storage/ServerRights.h"
#include "storage/Version.h"

#include <optional>

namespace tessaly {

// How to open a database again on a connection of its own, for work on
// another thread: a copy of what the session would open.
struct ConnectionRecipe {
    DatabaseKind kind = DatabaseKind::Local;
    QString localPath;
    RemoteSettings remote;
    QString address;

    // Recipes with the same key open the same database.
    QString key() const;
    // A new connection (throws DatabaseError).
    Database open() const;
};

// What a feature does to the dictionary, for the rights it needs.
enum class Work {
    Reading,
    Editing,       // adds or changes entries, readings or phrase rules
    Administering, // maintenance, deletion, settings, synchronisation, bulk imports
};

// The state one run of the program keeps outside its windows: where its files
// are, its settings, the remote address, which database is current, the
// administrator gate, the login's rights on the server and the reading gap.
class Session {
public:
    explicit Session(const DataFolder& folder);
    Session(const DataFolder& folder, const Settings& settings);

    const DataFolder& folder() const { return folder_; }
    const Settings& settings() const { return settings_; }
    AdminGate& gate() { return gate_; }
    // The server login's password: where it is kept, who is asked for it.
    ServerPassword& serverPassword() { return serverPassword_; }

    // Remote server address "host,port".
    const QString& remoteAddress() const { return remoteAddress_; }
    // A new address closes the connection to the old one.
    void setRemoteAddress(const QString& address);

    DatabaseKind current() const { return current_; }
    // Switching closes the connections held to the other database.
    void setCurrent(DatabaseKind kind);

    // Gap in milliseconds between syllables read aloud (`slee`).
    qint16 readingGap() const { return readingGap_; }
    void setReadingGap(qint16 gap) { readingGap_ = gap; }
    // Whether readings without a recording that decodes are spoken by the
    // synthetic voice; off until the window's setting or a command turns it on.
    bool synthesis() const { return synthesis_; }
    void setSynthesis(bool on) { synthesis_ = on; }

    // The current database (throws DatabaseError). Each kind's connection is
    // opened on first use and held for the session; the handles given out share
    // it. A lost remote connection is opened again, and so is the local file
    // when another file took its place.
    Database openCurrentDatabase();
    Database openLocal();
    Database openRemote();
    // What the login may do on the database of `kind`, read from the server
    // once per connection (opening it when needed). The local file, a server
    // never set up with roles and one that cannot be reached are unmanaged.
    ServerRights rightsOn(DatabaseKind kind);
    // Why the login may not do `work` on the database of `kind`; nothing
    // when it may (on an unmanaged database it may, as before roles).
    std::optional<QString> refusal(Work work, DatabaseKind kind);
    // Passes the administrator's check for work on the database of `kind`: on
    // a server set up with roles the login's role decides and no password is
    // asked (a refusal is shown); elsewhere the administrator gate asks.
    [[nodiscard]] bool passAdministrator(DatabaseKind kind, AdminGate::Form form, Dialogs& dialogs);
    // Whether the login may do `work` on the current database; shows the refusal when not.
    [[nodiscard]] bool permits(Work work, Dialogs& dialogs);

    // How to open the current database on a connection of its own.
    ConnectionRecipe currentRecipe() const;
    // Closes the held connections (once the handles given out are gone).
    void closeConnections();

private:
    // Which file a path names; another file put in its place has another.
    struct FileIdentity {
        quint64 device = 0;
        quint64 inode = 0;
        friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
    };
    struct HeldLocal {
        Database database;
        FileIdentity file;
    };
    DataFolder folder_;
    Settings settings_;
    AdminGate gate_;
    ServerPassword serverPassword_;
    QString remoteAddress_;
    DatabaseKind current_ = DatabaseKind::Remote;
    qint16 readingGap_ = kDefaultReadingGap;
    bool synthesis_ = false;
    std::optional<HeldLocal> local_;
    struct HeldRemote {
        Database database;
        std::optional<ServerRights> rights; // read on first ask
    };
    std::optional<HeldRemote> remote_;
};

} // namespace tessaly
