#!/usr/bin/env bash
# The note editor's window scrolled, lines put in and taken out, pages turned, in tmux
# under several terminal descriptions: after each, the pane shows exactly what it shows
# once everything is drawn anew (the terminal moved the rows itself where it could).
# Usage: scrolling_test.sh BUILD_DIR
set -uo pipefail

build="$(cd "${1:?usage: scrolling_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

# 120 lines of many lengths, some longer than the window is wide.
for ((i = 1; i <= 120; i++)); do
  printf 'line %03d %s\r\n' "$i" "$(printf 'walk the morning story %.0s' $(seq $((i * 7 % 4 + 1))))"
done >"$E2E_SCRATCH/notes.qvn"

# settle: waits until the pane stops changing, then prints it with its colours.
settle() {
  local previous="" current
  for ((i = 0; i < 40; i++)); do
    sleep 0.1
    current="$(e2e_capture -e)"
    [[ "$current" == "$previous" ]] && break
    previous="$current"
  done
  printf '%s\n' "$current"
}

# looks: the pane's cells from a capture with colour escapes (on standard input), one
# line each, as they look: a blank's foreground does not show. Row 25 is left out: the
# clock there may turn between two captures.
looks() {
  python3 -c '
import re, sys
pen = {}
for line in sys.stdin.read().split("\n")[:24]:
    cells = []
    for part in re.split(r"(\x1b\[[0-9;]*m)", line):
        if part.startswith("\x1b["):
            codes = [int(c) if c else 0 for c in part[2:-1].split(";")]
            while codes:
                c = codes.pop(0)
                if c == 0: pen = {}
                elif c in (38, 48):  # 38;5;n and 48;5;n
                    pen["fg" if c == 38 else "bg"] = tuple(codes[:2]); codes = codes[2:]
                elif 30 <= c <= 37 or 90 <= c <= 97 or c == 39: pen["fg"] = c
                elif 40 <= c <= 47 or 100 <= c <= 107 or c == 49: pen["bg"] = c
                else: pen[c] = True
            continue
        for ch in part:
            look = dict(pen)
            if ch == " " and 4 not in look and 7 not in look:
                look = {"bg": look.get("bg", 49)}
            cells.append((ch, sorted(look.items(), key=str)))
    while cells and cells[-1] == (" ", [("bg", 49)]):
        cells.pop()
    print(cells)
'
}

# same_as_redrawn WHAT: the pane now against the pane after a resize has it drawn anew.
same_as_redrawn() {
  local shown redrawn
  shown="$(settle | looks)"
  e2e_resize 80 24
  e2e_wait_for "Please make the terminal at least 80 x 25" 3
  e2e_resize 80 25
  e2e_wait_gone "Please make the terminal at least 80 x 25" 3
  redrawn="$(settle | looks)"
  if [[ "$shown" == "$redrawn" ]]; then
    e2e_pass "$TERM_NAME: $1"
  else
    e2e_fail "$TERM_NAME: $1: the pane differs from its redraw"
    diff <(printf '%s\n' "$shown") <(printf '%s\n' "$redrawn") | cut -c1-300 | head -10
  fi
}

for TERM_NAME in tmux-256color screen xterm-256color; do
  export E2E_TERM="$TERM_NAME"
  # A file of its own each time: the editor takes up a file where it was left.
  cp "$E2E_SCRATCH/notes.qvn" "$E2E_SCRATCH/$TERM_NAME.qvn"
  e2e_start "'$program' /QV '$TERM_NAME.qvn'"
  e2e_wait_for "line 001" || { e2e_fail "$TERM_NAME: the text did not appear"; continue; }
  for ((k = 0; k < 14; k++)); do e2e_send C-x; done
  same_as_redrawn "line down past the window's bottom"
  for ((k = 0; k < 14; k++)); do e2e_send C-e; done
  same_as_redrawn "line up past the window's top"
  e2e_send C-x C-x C-x Enter Enter C-x
  e2e_send_text "typed"
  e2e_send Enter
  same_as_redrawn "new lines in the middle of the window"
  e2e_send C-y C-y C-x C-y
  same_as_redrawn "lines deleted in the middle of the window"
  e2e_send C-c C-c
  same_as_redrawn "two pages down"
  e2e_send C-r C-w C-w C-z
  same_as_redrawn "a page up and the window scrolled"
  e2e_send F9
  rc="$(e2e_wait_exit)" || true
  e2e_check "$TERM_NAME: F9 ends" test "$rc" = 0
done

e2e_finish
