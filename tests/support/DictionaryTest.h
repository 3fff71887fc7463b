#pragma once

#include "session/Session.h"
#include "support/Fixtures.h"
#include "support/TestDatabase.h"

#include <memory>

namespace tessaly::test {

// A fresh dictionary of the parameter's kind for every test, with a session
// whose current database is that kind. The test is skipped (or, in CI,
// failed) when the kind's server is missing.
class DictionaryTest : public ::testing::TestWithParam<DatabaseKind> {
protected:
    void SetUp() final
    {
        TESSALY_REQUIRE_KIND(GetParam());
        dictionary = std::make_unique<TestDictionary>(GetParam());
        session = std::make_unique<Session>(DataFolder(dictionary->folder()), dictionary->settings());
        session->setCurrent(GetParam());
        prepare();
    }

    // The suite's own set-up, once the dictionary and the session are there.
    virtual void prepare() {}

    // A reading row, written through a connection of its own.
    qint64 addReading(const QString& reading, const QVariant& recording, const QVariant& characters = QString(),
                      const QVariant& intro = QString())
    {
        Database database = dictionary->open();
        return test::addReading(database, reading, recording, characters, intro);
    }

    std::unique_ptr<TestDictionary> dictionary;
    std::unique_ptr<Session> session;
};

// The same, with one connection to the dictionary held for the whole test.
class ConnectedDictionaryTest : public DictionaryTest {
protected:
    void prepare() override { db = std::make_unique<Database>(dictionary->open()); }

    std::unique_ptr<Database> db;
};

} // namespace tessaly::test
