#!/usr/bin/env bash
# The time from the key press to the first screen of jotter in a tmux pop-up: through
# the plugin's binding (the pane captured by tmux, the pop-up over it), through
# host/jotter-popup (as scripts call it), and a plain display-popup of jotter /QV. A tmux server of its own holds a pane of coloured
# text; its client runs in a pane of a second server, where the keys are typed, and
# everything that client draws is recorded: the clock stops when the key legend of the
# program's first screen arrives. The two ways take turns; medians of RUNS each.
# Usage: bench/popup_tty.sh [BUILD_DIR] [RUNS]
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$here/build}" && pwd)"
runs="${2:-10}"
[[ -x "$build/jotter" ]] || { echo "no jotter in $build: build it first" >&2; exit 1; }

scratch="$(mktemp -d)"
export TMUX_TMPDIR="$scratch" LC_ALL=C.UTF-8
inner="popup-bench-inner-$$" outer="popup-bench-outer-$$"
trap 'tmux -L "$outer" kill-server 2>/dev/null; tmux -L "$inner" kill-server 2>/dev/null; sleep 0.2; rm -rf "$scratch"' EXIT

cat >"$scratch/show.sh" <<'EOF'
i=1
while [ $i -le 30 ]; do
  printf 'row %02d \033[31;44mred-on-blue\033[0m \033[38;5;46mgreen\033[0m some text\n' $i
  i=$((i + 1))
done
exec sleep 3600
EOF
# Writes the time of each arrival of the key legend.
cat >"$scratch/watch.py" <<'EOF'
import os, sys, time
out, seen = open(sys.argv[1], "a", buffering=1), b""
while chunk := os.read(0, 65536):
    seen += chunk
    while b"F10-Save" in seen:
        out.write("%.6f\n" % time.time())
        seen = seen[seen.index(b"F10-Save") + 8:]
    seen = seen[-16:]
EOF

tmux -L "$inner" -f /dev/null new-session -d -s in -x 100 -y 31 "sh '$scratch/show.sh'" \; \
  set-option -g status on \; set-option -g default-terminal tmux-256color \; \
  set-environment -g JOTTER_NOTES "$scratch/notes.QVN"
tmux -L "$inner" run-shell "$here/jotter.tmux"
tmux -L "$inner" bind-key x run-shell -b "'$here/host/jotter-popup' -t '#{pane_id}' -c '#{client_name}'"
tmux -L "$inner" bind-key p display-popup -E -B -w 80 -h 25 "'$build/jotter' /QV '$scratch/notes.QVN'"
tmux -L "$outer" -f /dev/null new-session -d -s out -x 100 -y 32 "TMUX= tmux -L '$inner' attach -t in"
sleep 1
tmux -L "$outer" pipe-pane -t out "python3 '$scratch/watch.py' '$scratch/paints'"
sleep 0.5
touch "$scratch/paints"

# One opening by the key after the prefix: prints the milliseconds to the first screen.
open_once() {
  local before start
  before="$(wc -l <"$scratch/paints")"
  start="$(date +%s.%N)"
  tmux -L "$outer" send-keys -t out C-b "$1"
  for _ in $(seq 300); do
    [[ "$(wc -l <"$scratch/paints")" -gt "$before" ]] && break
    sleep 0.01
  done
  python3 -c "print(round(($(tail -1 "$scratch/paints") - $start) * 1000, 1))"
  sleep 0.3
  tmux -L "$outer" send-keys -t out F9
  sleep 0.5
}

declare -a plugin script plain
for ((i = 0; i < runs; i++)); do
  plugin+=("$(open_once j)")
  script+=("$(open_once x)")
  plain+=("$(open_once p)")
done
median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2)}'; }
echo "key to first screen, median of $runs (ms): plugin key $(median "${plugin[@]}"), jotter-popup $(median "${script[@]}"), plain display-popup $(median "${plain[@]}")"
echo "  plugin key:    ${plugin[*]}"
echo "  jotter-popup:  ${script[*]}"
echo "  display-popup: ${plain[*]}"
