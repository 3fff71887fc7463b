#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed programs
# as a new user would: under a fresh HOME, from another folder, keeping their
# files in that user's data folder. Also validates the desktop entry, the
# AppStream file and the manual page as installed.
# Usage: installed_programs.sh BUILD_DIR
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
home="$work/home"
mkdir -p "$home" "$work/elsewhere"

fail() { echo "FAILED: $*" >&2; exit 1; }
expect_line() { # OUTPUT LINE
  grep -qxF -- "$2" <<<"$1" || fail "expected the line '$2' in:"$'\n'"$1"
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log" >&2; fail "install"; }
for file in bin/tessaly bin/tessaly-cli share/tessaly/schema share/applications/org.tessaly.Tessaly.desktop \
  share/metainfo/org.tessaly.Tessaly.metainfo.xml share/icons/hicolor/48x48/apps/tessaly.png \
  share/icons/hicolor/scalable/apps/tessaly.svg share/man/man1/tessaly-cli.1.gz share/man/man1/tessaly.1.gz; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done

desktop-file-validate "$prefix/share/applications/org.tessaly.Tessaly.desktop" || fail "desktop entry"
appstreamcli validate --no-net "$prefix/share/metainfo/org.tessaly.Tessaly.metainfo.xml" || fail "AppStream file"
man_text="$(zcat "$prefix/share/man/man1/tessaly-cli.1.gz" | MANWIDTH=80 man -l - 2>/dev/null | col -b)"
grep -q "import-rime" <<<"$man_text" || fail "the manual page lacks the commands"
grep -q "usually ~/.local/share/tessaly" <<<"$man_text" || fail "the manual page lacks the data folder"
grep -q "tessaly(1)" <<<"$man_text" || fail "the manual page of tessaly-cli does not refer to the window's"
window_man="$(zcat "$prefix/share/man/man1/tessaly.1.gz" | MANWIDTH=80 man -l - 2>/dev/null | col -b)"
grep -q -- "--data-dir" <<<"$window_man" || fail "the window's manual page lacks its options"
grep -q "tessaly-cli(1)" <<<"$window_man" || fail "the window's manual page does not refer to the tool's"

# A tiny lexicon stands in for the installed one.
mkdir -p "$work/rime" "$work/no-unicode"
printf -- '---\nname: jyut6ping3\nversion: "1"\n...\n行\thang4\n行\thong4\n' >"$work/rime/jyut6ping3.chars.dict.yaml"

as_user() {
  (cd "$work/elsewhere" && env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 QT_QPA_PLATFORM=offscreen \
    TESSALY_RIME_DIR="$work/rime" TESSALY_UNIHAN_DIR="$work/no-unicode" "$@")
}
data="$home/.local/share/tessaly"

window_help="$(as_user "$prefix/bin/tessaly" --help)"
grep -q "data-dir" <<<"$window_help" || fail "tessaly --help"
grep -q "^Usage: tessaly " <<<"$window_help" || fail "tessaly --help names no program: $window_help"
# Without a display the installed window suggests the installed command.
no_display="$(cd "$work/elsewhere" && env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 "$prefix/bin/tessaly" 2>&1 || true)"
grep -q "xvfb-run -a tessaly" <<<"$no_display" || fail "no display: $no_display"
grep -q "build/src" <<<"$no_display" && fail "the installed window suggests the build folder: $no_display"
help="$(as_user "$prefix/bin/tessaly-cli" --help)"
grep -q "usually ~/.local/share/tessaly" <<<"$help" || fail "tessaly-cli --help does not say where the files are"

where="$(as_user "$prefix/bin/tessaly-cli" where)"
expect_line "$where" "folder: $data (the user's data folder of the installed program)"
expect_line "$where" "dictionary: $data/zidian.mdb (not there yet)"
[ -d "$data" ] || fail "the data folder was not created on first use"

init="$(as_user "$prefix/bin/tessaly-cli" init)"
expect_line "$init" "$data/zidian.mdb: empty dictionary created"
count="$(as_user "$prefix/bin/tessaly-cli" count)"
expect_line "$count" "zidian1表共有数据:0"
rm "$data/zidian.mdb"

as_user "$prefix/bin/tessaly-cli" init --from-open-data >/dev/null 2>&1 || fail "init --from-open-data"
lookup="$(as_user "$prefix/bin/tessaly-cli" lookup 行)"
grep -q "hong4" <<<"$lookup" || fail "lookup after init --from-open-data: $lookup"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "files were written to the working folder"
echo "installed programs work"
