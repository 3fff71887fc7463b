#!/bin/sh
# Writes the gzipped manual page of one of the programs from its own help
# texts: the global help, then each command's where it has commands.
# Usage: make-man-page.sh PROGRAM VERSION OUTPUT.1.gz
set -eu
program="$1"
version="$2"
output="$3"
include="$(mktemp)"
trap 'rm -f "$include"' EXIT

case "$(basename "$program")" in
  tessaly-cli)
    name="look up, hear and edit a dialect dictionary from the command line"
    other="tessaly" ;;
  *)
    name="a dialect dictionary with recorded pronunciations"
    other="tessaly\\-cli" ;;
esac

# Help text as roff: backslashes escaped, no line starting a request.
as_roff() { sed -e 's/\\/\\e/g' -e "s/^[.']/\\\\\\&&/"; }

{
  commands="$("$program" --help | awk '/^Commands:/ { inside = 1; next } inside && /^  [a-z]/ { print $1 }')"
  if [ -n "$commands" ]; then
    echo "[COMMANDS]"
    for command in $commands; do
      printf '.SS %s\n.nf\n' "$command"
      "$program" "$command" --help | tail -n +2 | as_roff
      printf '.fi\n'
    done
  fi
  cat <<'TEXT'
[FILES]
The programs keep their files in one folder: the folder named by \fB\-\-data\-dir\fR;
otherwise, for an installed program, the user's data folder
\fI$XDG_DATA_HOME/tessaly\fR (usually \fI~/.local/share/tessaly\fR), created on first
use; otherwise the folder of the program itself. \fBtessaly\-cli where\fR prints it.
.TP
.I zidian.mdb
the local dictionary (SQLite)
.TP
.I tessaly.ini
settings: the shared server, the administrator password's hash, history, script
.TP
.I user.sqlite
the learner's history, word lists and preferences
.TP
.I 127001.txt
when present, the programs work on the local dictionary without trying a server
.TP
.I sound/
recordings to import
.TP
.I sentence/
the sentence reader's clips
TEXT
  printf '[SEE ALSO]\n.BR %s (1)\n' "$other"
} >"$include"

help2man --no-info --no-discard-stderr --version-string="$version" \
  --name="$name" --include="$include" "$program" | gzip -9n >"$output"
