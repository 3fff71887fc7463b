#!/usr/bin/env bash
# Installs what is missing, builds, creates the demo data folder demo/ the
# first time, and opens the window on it. Extra arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSALY_BUILD_DIR:-$root/build}"
demo="$root/demo"

"$root/scripts/install-deps.sh"
TESSALY_BUILD_DIR="$build" "$root/scripts/build.sh"
if [ ! -f "$demo/zidian.mdb" ]; then
  TESSALY_BUILD_DIR="$build" "$root/scripts/make-demo.sh" "$demo"
fi
exec "$build/src/tessaly" --data-dir "$demo" "$@"
