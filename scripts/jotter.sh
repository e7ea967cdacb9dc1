#!/usr/bin/env bash
# Builds the programs if needed and starts the note editor on the default notes file
# (or on the file and window given).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/build.sh" >/dev/null
exec "$here/build/jotter" /QV "$@"
