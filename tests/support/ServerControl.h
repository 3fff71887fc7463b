#pragma once

// Stops and starts the test PostgreSQL server under its clients, as a server
// going away and coming back does. Only known when the tests run through
// scripts/with-postgres.sh.

namespace tessaly::test {

bool serverControlKnown();
// Both fail the test when pg_ctl fails.
void stopTestServer();
void startTestServer();

} // namespace tessaly::test
