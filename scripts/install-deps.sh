#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the demo need.
# Non-interactive and safe to run again.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  libgtest-dev libbenchmark-dev
  qt6-base-dev qt6-multimedia-dev
  libsndfile1-dev libsqlite3-dev libpq-dev libbz2-dev libopencc-dev unicode-data
  libebur128-dev libsoundtouch-dev libespeak-ng-dev libsamplerate0-dev qtkeychain-qt6-dev
  postgresql postgresql-contrib
  xvfb xauth pulseaudio pulseaudio-utils
  fonts-dejavu-core fonts-wqy-microhei fonts-hanazono fonts-babelstone-han qt6-translations-l10n
  espeak-ng
  desktop-file-utils appstream dpkg-dev file help2man man-db bsdextrautils
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
