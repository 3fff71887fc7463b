#!/usr/bin/env bash
# Starts a dictionary in the data folder DIR from a Rime character and word
# dictionary (by default those of the Debian package rime-data-jyut6ping3),
# adds the English definitions, Mandarin readings and variants of Unicode's
# Han database (package unicode-data, when installed) and gives every reading a synthetic spoken recording, so the sentence reader
# speaks at once. DIR gets the marker file 127001.txt, so the program opens
# the local file without trying a server.
#
# Storing recordings is an administrator command: the password is read from
# the first line of the file named by TESSALY_ADMIN_PASSWORD_FILE, or asked
# on the terminal. When DIR/tessaly.ini sets no administrator password yet,
# that password becomes it.
#
# Running it again adds only what is missing and records the readings anew.
# Usage: scripts/start-from-rime.sh DIR [CHARS.dict.yaml [WORDS.dict.yaml]]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSALY_BUILD_DIR:-$root/build}"
rime=/usr/share/rime-data

if [ $# -lt 1 ] || [ $# -gt 3 ] || [ -z "$1" ]; then
  echo "usage: $0 DIR [CHARS.dict.yaml [WORDS.dict.yaml]]" >&2
  exit 2
fi
target="$1"
chars="${2:-$rime/jyut6ping3.chars.dict.yaml}"
words="${3:-}"
if [ $# -lt 2 ]; then
  words="$rime/jyut6ping3.words.dict.yaml"
fi
if [ ! -f "$chars" ]; then
  echo "start-from-rime: $chars is missing; install it with: sudo apt-get install rime-data-jyut6ping3" >&2
  exit 1
fi
for tool in espeak-ng python3; do
  command -v "$tool" >/dev/null || { echo "start-from-rime: $tool is needed" >&2; exit 1; }
done

cli="$build/src/tessaly-cli"
if [ ! -x "$cli" ]; then
  if [ -f "$build/CMakeCache.txt" ]; then
    cmake --build "$build" --target tessaly-cli
  else
    TESSALY_BUILD_DIR="$build" "$root/scripts/build.sh"
  fi
fi

mkdir -p "$target/sound"
touch "$target/127001.txt"
tessaly() { "$cli" --data-dir "$target" --local "$@"; }
[ -f "$target/zidian.mdb" ] || tessaly init
# The Han database first: its variants give the words' rules for their variant forms.
unihan="${TESSALY_UNIHAN_DIR:-/usr/share/unicode}"
if [ -f "$unihan/Unihan_Readings.txt.bz2" ] || [ -f "$unihan/Unihan_Readings.txt" ]; then
  tessaly import-unihan "$unihan"
else
  echo "start-from-rime: no Han database in $unihan (sudo apt-get install unicode-data); meanings stay empty" >&2
fi
tessaly import-rime "$chars" ${words:+"$words"}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 700 "$work"

# The password, kept in a file only this user can read, never on a command line.
if [ -n "${TESSALY_ADMIN_PASSWORD_FILE:-}" ]; then
  head -n 1 "$TESSALY_ADMIN_PASSWORD_FILE" >"$work/password"
else
  read -rsp "administrator password: " password && echo
  printf '%s\n' "$password" >"$work/password"
  unset password
fi
if ! grep -q '^password_hash=' "$target/tessaly.ini" 2>/dev/null; then
  # The salted PBKDF2-HMAC-SHA256 form the program checks against.
  python3 - "$work/password" >>"$target/tessaly.ini" <<'PY'
import base64, hashlib, os, sys
password = open(sys.argv[1], encoding="utf-8").readline().rstrip("\r\n")
if not password:
    sys.exit("start-from-rime: the administrator password is empty")
salt = os.urandom(16)
digest = hashlib.pbkdf2_hmac("sha256", password.encode(), salt, 120000, 32)
print("\n[admin]")
print("password_salt=" + base64.b64encode(salt).decode())
print("password_hash=" + base64.b64encode(digest).decode())
print("password_iterations=120000")
PY
  chmod 600 "$target/tessaly.ini"
fi

# Every reading the import wrote: the one-syllable codes of the character
# file and the syllables of the word file. The Cantonese voice that reads
# romanised syllables speaks each; without it, the plain Cantonese one.
voice=yue-Latn-jyutping
espeak-ng -v "$voice" -q a 2>/dev/null || voice=yue
awk -F'\t' '/^\.\.\.$/ { body = 1; next } body && !/^#/ && NF >= 2 { n = split($2, s, " "); for (i = 1; i <= n; i++) print s[i] }' \
  "$chars" ${words:+"$words"} | grep -E '^[a-z]+[1-6]$' | sort -u >"$work/readings"
echo "recording $(wc -l <"$work/readings") readings with espeak-ng ($voice)"
mkdir -p "$work/sound"
while read -r reading; do
  espeak-ng -v "$voice" -s 140 -w "$work/sound/$reading.wav" "$reading" 2>/dev/null || true
done <"$work/readings"
tessaly --password-file "$work/password" import-sound "$work/sound"
