#!/usr/bin/env bash
# Measures the calendar in a pseudo-terminal beside mg opening an empty file, in one
# interleaved run: time to the first complete screen, bytes written, CPU and wake-ups
# while idle for 5 s, and peak memory.
# Usage: bench/calendar_tty.sh [BUILD_DIR] [extra options for the measuring tool]
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$root/build}" && pwd)"
shift || true
tool=/work/shared/tools/ttybench.py
command -v mg >/dev/null || { echo "mg is not installed (apt-get install mg)"; exit 1; }
[[ -x "$build/calendar" ]] || { echo "no calendar in $build"; exit 1; }

empty="$(mktemp)"
trap 'rm -f "$empty"' EXIT

# Both programs get the same keys: cursor movement, which pages the calendar and
# leaves mg's buffer unmodified, so each quits with its own key.
exec python3 "$tool" --runs 5 --warmup 1 --idle 5 --keys 40 \
  --type "['\x1b[C', '\x1b[D']" --file "$empty" \
  --cmd "$build/calendar /QV" --name calendar --marker "Esc-Quit" --quit "'\x1b'" \
  --cmd "mg {file}" --name mg --quit "'\x18\x03'" \
  "$@"
