#pragma once

#include "platform/DataFolder.h"
#include "storage/AdminGate.h"
#include "storage/Database.h"
#include "storage/Settings.h"
#include "storage/Version.h"

namespace tessaly {

// The state one run of the program keeps outside its windows: where its files
// are, its settings, the remote address, which database is current, the
// administrator gate and the reading gap.
class Session {
public:
    explicit Session(const DataFolder& folder);
    Session(const DataFolder& folder, const Settings& settings);

    const DataFolder& folder() const { return folder_; }
    const Settings& settings() const { return settings_; }
    AdminGate& gate() { return gate_; }

    // Remote server address "host,port" (`datef`).
    const QString& remoteAddress() const { return remoteAddress_; }
    void setRemoteAddress(const QString& address) { remoteAddress_ = address; }

    DatabaseKind current() const { return current_; }
    void setCurrent(DatabaseKind kind) { current_ = kind; }

    // Gap in milliseconds between syllables read aloud (`slee`).
    qint16 readingGap() const { return readingGap_; }
    void setReadingGap(qint16 gap) { readingGap_ = gap; }

    // Opens the current database (throws DatabaseError).
    Database openCurrentDatabase() const;
    Database openLocal() const;
    Database openRemote() const;

private:
    DataFolder folder_;
    Settings settings_;
    AdminGate gate_;
    QString remoteAddress_;
    DatabaseKind current_ = DatabaseKind::Remote;
    qint16 readingGap_ = kDefaultReadingGap;
};

} // namespace tessaly
