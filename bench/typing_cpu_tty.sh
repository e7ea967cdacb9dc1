#!/usr/bin/env bash
# The CPU of one typed key: jotter beside mg (and an older jotter) in a real
# pseudo-terminal, 300 keys typed at the start of a 40 KB text, the runs interleaved so
# the ratios come from one stretch of a noisy machine; then the system calls of each
# program per typed key (strace, 310 keys minus 10). Column "cpu ms/key" is the figure.
# Usage: bench/typing_cpu_tty.sh [BUILD_DIR] [RUNS] [OTHER_JOTTER]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-9}"
other="${3:-}"
tool="$here/../shared/tools/ttybench.py"
[[ -f "$tool" ]] || tool=/work/shared/tools/ttybench.py
[[ -x "$build/jotter" ]] || { echo "no jotter in $build: build it first" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
python3 "$tool" --make-text "$scratch/notes.txt" >/dev/null
sed 's/$/\r/' "$scratch/notes.txt" >"$scratch/notes-dos.txt"  # jotter reads DOS text

jotter_quit="['\x1b[20~']" mg_quit="['\x18\x03', 'n', 'yes\r']"
commands=(--cmd "$build/jotter /QV {file}" --name jotter --file "$scratch/notes-dos.txt"
  --quit "$jotter_quit")
[[ -n "$other" ]] && commands+=(--cmd "$other /QV {file}" --name jotter-other
  --file "$scratch/notes-dos.txt" --quit "$jotter_quit")
if command -v mg >/dev/null; then
  commands+=(--cmd 'mg -n {file}' --name mg --file "$scratch/notes.txt" --quit "$mg_quit")
else
  echo "note: mg is not installed (apt-get install mg): left out" >&2
fi
python3 "$tool" --runs "$runs" --warmup 1 --keys 300 --key-quiet 10 --idle 0.3 --no-json \
  --order rotate --type 'abcdefgh ' "${commands[@]}"

command -v strace >/dev/null || exit 0
# calls NAME FILE QUIT COMMAND...: system calls per typed key of one program.
calls() {
  local name="$1" file="$2" quit="$3" total=()
  shift 3
  for keys in 10 310; do
    python3 "$tool" --runs 1 --keys "$keys" --key-quiet 10 --idle 0.2 --no-json \
      --type 'abcdefgh ' --cmd "strace -f -c -o $scratch/calls-$keys $*" --name "$name" \
      --file "$file" --quit "$quit" >/dev/null 2>&1
    total+=("$(awk '$NF == "total" {print $4}' "$scratch/calls-$keys")")
  done
  echo "$name: $(((total[1] - total[0]) / 3)) system calls per 100 typed keys"
}
calls jotter "$scratch/notes-dos.txt" "$jotter_quit" "$build/jotter /QV {file}"
if command -v mg >/dev/null; then calls mg "$scratch/notes.txt" "$mg_quit" mg -n '{file}'; fi
