#!/usr/bin/env bash
# A short editing session in the real note editor in a terminal (tmux): typing, a line
# break, cursor keys, the deletes and a TAB, then F10; the saved notes file is checked
# byte for byte.
# Usage: editing_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: editing_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
if [[ ! -x "$program" ]]; then
  echo "SKIP: no note editor at $program yet"
  exit 0
fi
export LC_ALL=C.UTF-8
scratch="$(mktemp -d)"
socket="qv-editing-$$"
session="editing"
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

# Waits up to 5 s until the pane shows the text.
wait_for() {
  local text="$1"
  for _ in $(seq 50); do
    pane | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}

printf 'first line\r\nsecond line\r\n  third\r\n' >"$scratch/notes.qvn"

tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env PS1='$ ' bash --norc --noprofile"
tmux -L "$socket" set-option -t "$session" status off >/dev/null
send "cd '$scratch' && clear" Enter
wait_for '$' || fail "shell did not start"
send "'$program' /QV notes.qvn; echo \"jotter rc=\$?\"" Enter
wait_for "first line" || { fail "the text did not appear"; pane; }

# Line 1: "Hello" and a break in front of the old first line (insert mode).
type_text "Hello"
send Enter
# Line 2: append at its end, then a typo taken back with Backspace.
send End
type_text " onex"
send BSpace
# Line 3: the first word goes with ^T.
send Down Home C-t
# Line 4: a new line under "  third" is indented like it.
send Down End Enter
type_text "fourth"
# Line 1 again: the TAB key aligns under nothing on the first line; ^P Tab enters a TAB.
send C-PageUp End C-p Tab
type_text "!"
send F10

if wait_for "jotter rc=0"; then
  pass "F10 saves and ends with exit code 0"
else
  fail "the editor did not end:"; pane
fi

expected="$scratch/expected"
printf 'Hello\t!\r\nfirst line one\r\n line\r\n  third\r\n  fourth\r\n\x1a' >"$expected"
if cmp -s "$expected" "$scratch/notes.qvn"; then
  pass "the saved file holds the edited text and one ^Z"
else
  fail "saved file differs:"
  od -c "$scratch/notes.qvn" | head -20
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all editing end-to-end checks passed"
