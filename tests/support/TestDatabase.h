#pragma once

#include "support/TestDictionary.h"

#include <gtest/gtest.h>
#include <memory>

namespace tessaly::test {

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
// Overwrites `size` bytes at `offset` with random ones (the same for the same
// offset), as a damaged disk block would.
void overwriteWithNoise(const QString& path, qint64 offset, qint64 size);

} // namespace tessaly::test
