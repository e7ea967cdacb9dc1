#!/usr/bin/env bash
# The note editor in a real terminal (tmux): it starts over the shell's screen on the
# default notes file, takes typing, F10 saves the file byte for byte and the shell's
# screen comes back; F12 is the Scroll Lock of the move mode; F1 opens the help; a notes
# file in a missing directory ends with the message and exit code 1.
# Usage: jotter_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: jotter_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
if [[ ! -x "$program" ]]; then
  echo "SKIP: no note editor at $program yet"
  exit 0
fi
export LC_ALL=C.UTF-8
scratch="$(mktemp -d)"
socket="qv-jotter-$$"
session="jotter"
failures=0

cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

pane() { tmux -L "$socket" capture-pane -p -t "$session"; }
send() { tmux -L "$socket" send-keys -t "$session" "$@"; }
type_text() { tmux -L "$socket" send-keys -t "$session" -l "$1"; }

# Wait up to 5 s until the pane shows the text (a line matching the pattern), or no
# longer shows it.
wait_for() {
  local text="$1"
  for _ in $(seq 50); do
    pane | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}
wait_for_line() {
  local pattern="$1"
  for _ in $(seq 50); do
    pane | grep -q -- "$pattern" && return 0
    sleep 0.1
  done
  return 1
}
wait_gone() {
  local text="$1"
  for _ in $(seq 50); do
    pane | grep -qF -- "$text" || return 0
    sleep 0.1
  done
  return 1
}
# The 0-based column of the first "┌" on a 1-based pane row, or -1.
corner_column() {
  local line prefix
  line="$(pane | sed -n "${1}p")"
  [[ "$line" == *┌* ]] || { echo -1; return; }
  prefix="${line%%┌*}"
  echo "${#prefix}"
}
# Starts the editor from the shell with the given parameters.
start() {
  send "clear; echo SHELL-PICTURE; '$program' $*; echo \"jotter rc=\$?\"" Enter
}

tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env PS1='$ ' bash --norc --noprofile"
tmux -L "$socket" set-option -t "$session" status off >/dev/null
tmux -L "$socket" set-option -s escape-time 10 >/dev/null
send "cd '$scratch' && clear" Enter
wait_for '$' || fail "shell did not start"

# ---- The default notes file: type, move the window, look at the help, save.
start /QV
if wait_for "F1-Help F2-Save" && wait_for " QV-Jotter "; then
  pass "the window and the key legend appear"
else
  fail "the editor did not appear:"; pane
fi
[[ "$(corner_column 5)" == 8 ]] || fail "the frame's corner is not at column 9: $(corner_column 5)"

type_text "Hello world"
send Enter
type_text "second"

send F5
wait_for "to move/resize window" || fail "F5 did not show the move prompt"
send F12
wait_for_line ' SL *$' || fail "F12 did not switch the Scroll Lock on"
send Right Right Enter
if wait_for "F1-Help" && [[ "$(corner_column 5)" == 10 ]]; then
  pass "with F12 as Scroll Lock the arrows move the window"
else
  fail "the window did not move to column 11: $(corner_column 5)"; pane
fi
pane | grep -q ' SL *$' && fail "Scroll Lock stayed on after the move mode"

send F1
wait_for "Editor Commands" || fail "F1 did not open the help menu"
send Enter
wait_for "Character left" || fail "Enter did not open the movement page"
send Escape
wait_gone "Character left" || fail "Esc did not close the page"
send Escape
wait_gone "Editor Commands" || fail "Esc did not close the menu"

send F10
if wait_for "jotter rc=0"; then
  pass "F10 saves and ends with exit code 0"
else
  fail "the editor did not end:"; pane
fi
if pane | grep -qF "SHELL-PICTURE" && ! pane | grep -qF "QV-Jotter"; then
  pass "the shell's screen is back"
else
  fail "the shell's screen did not come back:"; pane
fi
printf 'Hello world\r\nsecond\x1a' >"$scratch/expected"
if cmp -s "$scratch/expected" "$scratch/qvnotes.qvn"; then
  pass "the notes file holds the text, CR LF and one ^Z"
else
  fail "the notes file differs:"; od -c "$scratch/qvnotes.qvn" | head
fi

# ---- A notes file in a directory that does not exist.
start /QV nodir/x.qvn
if wait_for "jotter rc=1" && pane | grep -qF "Illegal file name $scratch/nodir/x.qvn"; then
  pass "a missing directory gives the message and exit code 1"
else
  fail "no fatal message for a missing directory:"; pane
fi
[[ ! -e "$scratch/nodir" ]] || fail "something was created for the missing directory"

# ---- Without the switch nothing at all happens.
send "clear; '$program' notes; echo \"plain rc=\$?\"" Enter
wait_for "plain rc=0" || fail "without the switch the program did not end with 0"
[[ ! -e "$scratch/notes.QVN" ]] || fail "without the switch a file was made"

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all jotter end-to-end checks passed"
