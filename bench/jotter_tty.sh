#!/usr/bin/env bash
# jotter in a real pseudo-terminal beside two other terminal editors on the same 40 KB
# text: time to the first screen, bytes and latency per typed character (in the middle
# of a line with a long tail, and at a line's end), CPU and wake-ups while idle for 5 s,
# and peak memory. Editors that are not installed are left out.
# Usage: bench/jotter_tty.sh [BUILD_DIR] [RUNS]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-5}"
tool="$here/../shared/tools/ttybench.py"
[[ -f "$tool" ]] || tool=/work/shared/tools/ttybench.py
[[ -x "$build/jotter" ]] || { echo "no jotter in $build: build it first" >&2; exit 1; }

for editor in nano mg; do
  command -v "$editor" >/dev/null || echo "note: $editor is not installed (apt-get install $editor): left out" >&2
done

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
python3 "$tool" --make-text "$scratch/notes.txt" >/dev/null
# jotter reads DOS text.
sed 's/$/\r/' "$scratch/notes.txt" >"$scratch/notes-dos.txt"

# One measurement: $1 the label, then ttybench options for the typing phase; the
# per-editor options come from the arrays below, indexed by editor.
measure() {
  local label="$1" keys="$2"
  shift 2
  local -a commands=(--cmd "$build/jotter /QV {file}" --name jotter
    --file "$scratch/notes-dos.txt" --quit "['\x1b[20~']")
  [[ -n "${jotter_pre:-}" ]] && commands+=(--pre "$jotter_pre")
  if command -v nano >/dev/null; then
    commands+=(--cmd 'nano {file}' --name nano --file "$scratch/notes.txt"
      --quit "['\x18', 'n']")
    [[ -n "${other_pre:-}" ]] && commands+=(--pre "$other_pre")
  fi
  if command -v mg >/dev/null; then
    commands+=(--cmd 'mg -n {file}' --name mg --file "$scratch/notes.txt"
      --quit "['\x18\x03', 'n', 'yes\r']")
    [[ -n "${other_pre:-}" ]] && commands+=(--pre "$other_pre")
  fi
  echo "== $label"
  python3 "$tool" --runs "$runs" --warmup 1 --keys "$keys" --idle 5 --no-json \
    --type 'abcdefgh ' "$@" "${commands[@]}"
}

# At the start of the first line: every character pushes a tail of 43 characters on.
jotter_pre="" other_pre="" measure "typing in the middle of a line" 60
# At the end of the first line, short enough that no editor scrolls sideways.
jotter_pre="['\x11', 'd']" other_pre="['\x05']" measure "typing at a line's end" 16
