#!/usr/bin/env bash
# Builds the programs when needed, saying so, and starts the note editor on the notes
# file the tmux pop-up uses ($JOTTER_NOTES, else $XDG_DATA_HOME/jotter/notes.QVN), or
# on the file and window given; nothing is written into the checkout but build/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
echo "jotter.sh: building jotter in $here/build (the first time takes a minute or so)"
"$here/scripts/build.sh" jotter
if [ $# -eq 0 ]; then
  if [ -n "${JOTTER_NOTES:-}" ]; then
    notes=$JOTTER_NOTES
  else
    data="${XDG_DATA_HOME:-$HOME/.local/share}/jotter"
    mkdir -p "$data"
    notes="$data/notes.QVN"
  fi
  set -- "$notes"
fi
exec "$here/build/jotter" /QV "$@"
