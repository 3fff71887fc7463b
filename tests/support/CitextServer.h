#pragma once

#include "support/TestDictionary.h"

namespace tessaly::test {

// Makes a remote test dictionary over into one of a server created before
// text keys compared as on the local file: the tables of that schema
// (support/schema/postgres-citext.sql, citext key columns) and a settings row.
void remakeWithCitextKeys(const TestDictionary& dictionary);

// A connection that opening lets through on such a server, as the upgrade's is.
Database openAcceptingCitextKeys(const TestDictionary& dictionary);

} // namespace tessaly::test
