#!/usr/bin/env bash
# Builds the Debian package (tessaly_VERSION_ARCH.deb) with CPack, into the
# folder given (default: dist/). Installs what the build needs first.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSALY_BUILD_DIR:-$root/build}"
out="${1:-$root/dist}"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$build/package" >/dev/null)
cp "$build"/package/tessaly_*.deb "$out"/
ls "$out"/tessaly_*.deb
