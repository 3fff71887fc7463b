#pragma once

// Throwaway dictionaries for the tests and the benchmarks. Nothing here needs
// the test framework, so the benchmarks build without it.

#include "storage/Database.h"
#include "session/Settings.h"

#include <QTemporaryDir>

namespace tessaly::test {

// The PostgreSQL server the test run started (scripts/with-postgres.sh sets
// TESSALY_TEST_PG_HOST, _PORT and _USER). Without it the PostgreSQL cases are
// skipped, unless TESSALY_REQUIRE_PG is set, as in CI, where they fail.
struct TestServer {
    static bool available();
    static RemoteSettings settings(const QString& database);
    static QString address(); // "host,port"
};

// Remote settings that point at a port on this machine where nothing listens.
Settings unreachableRemote();

// A fresh, empty dictionary of the given kind: a SQLite file `zidian.mdb` in a
// temporary program folder, or a new PostgreSQL database dropped at the end.
class TestDictionary {
public:
    explicit TestDictionary(DatabaseKind kind);
    ~TestDictionary();

    DatabaseKind kind() const { return kind_; }
    // The temporary program folder (holds zidian.mdb for the local kind).
    QString folder() const { return dir_.path(); }
    // Settings whose remote part reaches this dictionary's database.
    Settings settings() const;
    // A new connection to the dictionary.
    Database open() const;

private:
    DatabaseKind kind_;
    QTemporaryDir dir_;
    QString databaseName_;
};

} // namespace tessaly::test
