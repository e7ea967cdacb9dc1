#!/usr/bin/env bash
# F2 beside vim's :w on the same 60 KB text, in a pseudo-terminal: each key changes one
# character and saves (jotter: x then F2; vim: x then :w), and is timed from its write to
# the last byte it shows (" Saved ", vim's "written"), medians of interleaved runs. Then
# the system calls of one save, by name (strace), for each program. jotter syncs the new
# file, renames it over the old one and syncs the directory; vim (in its rename way) syncs
# the new file only.
# Usage: bench/save_tty.sh [BUILD_DIR] [RUNS] [OTHER_JOTTER]
#   OTHER_JOTTER: a second jotter (an earlier build, say) measured beside, as "jotter-b".
# The files lie in $TMPDIR: TMPDIR=/dev/shm takes the disk's sync time out of the figures.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-7}"
other="${3:-}"
saves=15
tool="$here/../shared/tools/ttybench.py"
[[ -f "$tool" ]] || tool=/work/shared/tools/ttybench.py
[[ -x "$build/jotter" ]] || { echo "no jotter in $build: build it first" >&2; exit 1; }
command -v vim >/dev/null || { echo "vim is not installed (apt-get install vim)" >&2; exit 1; }

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
python3 "$tool" --make-text "$scratch/notes.txt" --lines 1200 >/dev/null
sed 's/$/\r/' "$scratch/notes.txt" >"$scratch/notes-dos.txt"  # jotter reads DOS text
echo "texts: $(wc -c <"$scratch/notes-dos.txt") bytes (jotter, CR LF), $(wc -c <"$scratch/notes.txt") (vim, LF)"

# vim the rename way (a backup name for the old file, the new one written and synced), which
# it skips for files below /tmp unless backupskip is emptied; it syncs no directory.
vim_command="vim -u NONE -i NONE -n -N -c 'set writebackup backupcopy=no backupskip=' {file}"
jotter_key="['x\x1bOQ']" vim_key="['x:w\r']"
commands=(--cmd "$build/jotter /QV {file}" --name jotter --file "$scratch/notes-dos.txt"
  --type "$jotter_key" --quit "['\x1b[20~']")
[[ -n "$other" ]] && commands+=(--cmd "$other /QV {file}" --name jotter-b
  --file "$scratch/notes-dos.txt" --type "$jotter_key" --quit "['\x1b[20~']")
commands+=(--cmd "$vim_command" --name vim --file "$scratch/notes.txt" --type "$vim_key"
  --quit "[':q!\r']")

python3 "$tool" --runs "$runs" --warmup 1 --keys "$saves" --idle 0.2 --no-json \
  --jsonl "$scratch/runs.jsonl" "${commands[@]}" >/dev/null
python3 - "$scratch/runs.jsonl" <<'PY'
import json, statistics, sys
times = {}
for line in open(sys.argv[1]):
    run = json.loads(line)
    if run["warmup"] or run["errors"]:
        continue
    times.setdefault(run["name"], []).append(run["ctrl_keys"]["lat_last_ms"]["median"])
print("== change and save, key to the last byte shown: median of the runs' medians (ms)")
base = statistics.median(times["vim"])
for name, values in times.items():
    median = statistics.median(values)
    print(f"{name:9} {median:7.3f}  (runs {min(values):.3f}..{max(values):.3f}, x vim {median / base:.2f})")
PY

# The system calls of one save: a session of saves under strace, counted between the
# read of a save's key and the read of the next key, the median for each name.
syscalls() {
  local name="$1" command="$2" file="$3" key="$4" quit="$5"
  python3 "$tool" --runs 1 --warmup 0 --keys 5 --idle 0.2 --no-json \
    --cmd "strace -o $scratch/$name.trace $command" --name "$name" --file "$file" \
    --type "$key" --quit "$quit" >/dev/null
  python3 - "$scratch/$name.trace" "$name" <<'PY'
import collections, re, statistics, sys
saves, current = [], None
for line in open(sys.argv[1]):
    call = re.match(r"(\w+)\(", line)
    if not call:
        continue
    if call.group(1) == "read" and line.startswith("read(0,"):
        if current is not None:
            saves.append(current)
        current = collections.Counter()
        continue
    if current is not None:
        current[call.group(1)] += 1
saves = saves[1:]  # the first follows the start-up
names = sorted({n for s in saves for n in s})
counts = {n: statistics.median(s[n] for s in saves) for n in names}
total = statistics.median(sum(s.values()) for s in saves)
print(f"== {sys.argv[2]}: system calls of one save (median of {len(saves)}): {total:g} in all")
print("   " + ", ".join(f"{n} {counts[n]:g}" for n in names if counts[n]))
PY
}
syscalls jotter "$build/jotter /QV {file}" "$scratch/notes-dos.txt" "$jotter_key" "['\x1b[20~']"
[[ -n "$other" ]] && syscalls jotter-b "$other /QV {file}" "$scratch/notes-dos.txt" "$jotter_key" "['\x1b[20~']"
syscalls vim "$vim_command" "$scratch/notes.txt" "$vim_key" "[':q!\r']"
