#!/usr/bin/env bash
# Creates a demo data folder DIR: the marker file 127001.txt (so the program
# opens the local file without trying a server) and a zidian.mdb built from
# resources/demo, with a spoken recording for every reading and, when the
# package unicode-data is installed, the Han database's definitions. Running it again
# rebuilds DIR's database. Usage: scripts/make-demo.sh DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TESSALY_BUILD_DIR:-$root/build}"
data="$root/resources/demo"

if [ $# -ne 1 ] || [ -z "$1" ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
target="$1"

tool="$build/tools/tessaly-make-demo"
cli="$build/src/tessaly-cli"
if [ ! -x "$tool" ] || [ ! -x "$cli" ]; then
  if [ -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" >/dev/null
    cmake --build "$build" --target tessaly-make-demo tessaly-cli
  else
    TESSALY_BUILD_DIR="$build" "$root/scripts/build.sh"
  fi
fi

mkdir -p "$target"
sounds="$(mktemp -d)"
trap 'rm -rf "$sounds"' EXIT

# One clip per reading, spoken by the Cantonese voice that reads romanised
# syllables (or the plain Cantonese one); without either, the tool puts a tone
# in place of each clip.
voice=""
if command -v espeak-ng >/dev/null; then
  for candidate in yue-Latn-jyutping yue; do
    if espeak-ng -v "$candidate" -q "a" 2>/dev/null; then
      voice="$candidate"
      break
    fi
  done
fi
if [ -n "$voice" ]; then
  { cut -f2 "$data/entries.tsv"; cut -f3 "$data/phrases.tsv"; } | grep -E '^[a-z]+[1-6]$' | sort -u |
    while read -r reading; do
      espeak-ng -v "$voice" -s 140 -w "$sounds/$reading.wav" "$reading" 2>/dev/null || true
    done
else
  echo "make-demo: no Cantonese espeak-ng voice, recording tones instead of speech" >&2
fi

"$tool" "$data" "$sounds" "$target/zidian.mdb"
touch "$target/127001.txt"
# English definitions, Mandarin readings and variants, when Unicode's Han database is installed.
unihan=/usr/share/unicode
if [ -f "$unihan/Unihan_Readings.txt.bz2" ]; then
  "$cli" --data-dir "$target" --local import-unihan "$unihan" >/dev/null
fi
