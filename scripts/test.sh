#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test against a real SQLite
# file and a throwaway PostgreSQL server.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSALY_BUILD_DIR:-$root/build}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
export TESSALY_REQUIRE_PG=1
# Tests that stop or restart the shared server run alone (RUN_SERIAL), so the
# rest may run side by side.
"$root/scripts/with-postgres.sh" ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
