#pragma once

#include "storage/Database.h"
#include "storage/Settings.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace tessaly::test {

// The PostgreSQL server the test run started (scripts/with-postgres.sh sets
// TESSALY_TEST_PG_HOST, _PORT and _USER). Without it the PostgreSQL cases are
// skipped, unless TESSALY_REQUIRE_PG is set, as in CI, where they fail.
struct TestServer {
    static bool available();
    static RemoteSettings settings(const QString& database);
    static QString address(); // "host,port"
};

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

// Skips (or, in CI, fails) the current test when the kind's server is missing.
#define TESSALY_REQUIRE_KIND(kind)                                                          \
    do {                                                                                    \
        if ((kind) == ::tessaly::DatabaseKind::Remote && !::tessaly::test::TestServer::available()) { \
            if (qEnvironmentVariableIsSet("TESSALY_REQUIRE_PG"))                            \
                FAIL() << "the test PostgreSQL server is not running";                      \
            GTEST_SKIP() << "no test PostgreSQL server (run through scripts/with-postgres.sh)"; \
        }                                                                                   \
    } while (0)

// Names the kinds in parameterised test output.
std::string kindName(const ::testing::TestParamInfo<DatabaseKind>& info);

// Both kinds, for INSTANTIATE_TEST_SUITE_P(..., BothDatabases, kindName).
#define TESSALY_BOTH_DATABASES \
    ::testing::Values(::tessaly::DatabaseKind::Local, ::tessaly::DatabaseKind::Remote)

// Writes `bytes` to `path`, creating folders; fails the test on error.
void writeFile(const QString& path, const QByteArray& bytes);
QByteArray readFile(const QString& path);

} // namespace tessaly::test
