#!/usr/bin/env bash
# Installs a built package on a fresh Debian 12 system made with debootstrap
# (needs root and the network) and runs it there as a new user from another
# folder: init --from-open-data, lookup, and the window under xvfb-run, whose
# screenshot is written beside the package.
# Usage: scripts/check-package.sh dist/tessaly_1.4_amd64.deb [CHROOT_DIR]
set -euo pipefail
deb="$(realpath "$1")"
root="${2:-$(mktemp -d /var/tmp/tessaly-check.XXXXXX)}"
command -v debootstrap >/dev/null || apt-get install -y -qq debootstrap
[ -x "$root/bin/bash" ] || debootstrap --variant=minbase bookworm "$root" http://deb.debian.org/debian
cleanup() { umount "$root/proc" 2>/dev/null || true; }
trap cleanup EXIT
mount -t proc proc "$root/proc"
cp /etc/resolv.conf "$root/etc/"
cp "$deb" "$root/tmp/"
chroot "$root" bash -c "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq /tmp/$(basename "$deb") xvfb xauth x11-apps netpbm >/dev/null"
chroot "$root" bash -euo pipefail -c '
  id learner >/dev/null 2>&1 || useradd -m learner
  rm -rf /home/learner/.local/share/tessaly
  mkdir -p /tmp/elsewhere && chmod 777 /tmp/elsewhere
  su learner -c "cd /tmp/elsewhere && tessaly-cli init --from-open-data >/dev/null && tessaly-cli lookup 行 | head -3"
  su learner -c "cd /tmp/elsewhere && xvfb-run -a -s \"-screen 0 1100x760x24\" bash -c \"tessaly & sleep 8; xwd -root -silent | xwdtopnm 2>/dev/null | pnmtopng >/tmp/elsewhere/window.png; kill %1\""'
cp "$root/tmp/elsewhere/window.png" "$(dirname "$deb")/installed-window.png"
echo "the package works; the window: $(dirname "$deb")/installed-window.png"
