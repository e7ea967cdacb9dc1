#!/usr/bin/env bash
# Blocks in the real note editor (tmux): mark a block with F7 and F8, copy it to the end,
# write it to a file with ^K W (the default extension added), read it back at the text's
# start with ^K R (the name offered again), print it to a file printer, and check the
# block file, the printer bytes and the saved notes byte for byte.
# Usage: blocks_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: blocks_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
if [[ ! -x "$program" ]]; then
  echo "SKIP: no note editor at $program yet"
  exit 0
fi
export LC_ALL=C.UTF-8
scratch="$(mktemp -d)"
socket="qv-blocks-$$"
session="blocks"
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

wait_for() {  # wait_for TEXT: up to 5 s until the pane shows it
  for _ in $(seq 50); do
    pane | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

same_bytes() {  # same_bytes WHAT EXPECTED_FILE ACTUAL_FILE
  if cmp -s "$2" "$3"; then
    pass "$1"
  else
    fail "$1 differs:"; od -c "$3" | head -20
  fi
}

printf 'alpha beta\r\ngamma\r\n' >"$scratch/notes.txt"

tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env PS1='$ ' QV_PRINTER='$scratch/printer.out' bash --norc --noprofile"
tmux -L "$socket" set-option -t "$session" status off >/dev/null
tmux -L "$socket" set-option -s escape-time 10 >/dev/null
send "cd '$scratch' && clear" Enter
wait_for '$' || fail "shell did not start"

send "'$program' /QV notes.txt; echo \"jotter rc=\$?\"" Enter
wait_for "F1-Help" || { fail "the editor did not appear:"; pane; exit 1; }

# The first line as the block: F7 at its start, F8 at the start of the next line.
send F7 Down F8
# To the end of the text (^Q C) and copy it there (^K C).
send C-q c
send C-k c
# Write the copy (^K W) to a name without extension.
send C-k w
wait_for "Write block to file:" || fail "no write prompt:"
type_text "blk"
send Enter
for _ in $(seq 50); do [[ -f "$scratch/blk.QVN" ]] && break; sleep 0.1; done
printf 'alpha beta\r\n\x1a' >"$scratch/expected-block"
same_bytes "^K W wrote the block and a ^Z to blk.QVN" "$scratch/expected-block" "$scratch/blk.QVN"

# Back to the start (^Q R) and read it in (^K R): the prompt offers the name again.
send C-q r
send C-k r
wait_for "Read block from file: blk" || fail "the read prompt did not offer the last name:"
send Enter
wait_for "Line 1 " || true

# Print the block just read (^K P) to the file printer.
send C-k p
for _ in $(seq 50); do [[ -s "$scratch/printer.out" ]] && break; sleep 0.1; done
printf 'alpha beta\r\n' >"$scratch/expected-print"
same_bytes "^K P printed the shown block unchanged" "$scratch/expected-print" \
  "$scratch/printer.out"

send F10
if wait_for "jotter rc=0"; then
  pass "F10 saved and ended with exit code 0"
else
  fail "the editor did not end:"; pane
fi
printf 'alpha beta\r\nalpha beta\r\ngamma\r\nalpha beta\r\n\x1a' >"$scratch/expected-notes"
same_bytes "the notes hold the read block, the text and the copy" "$scratch/expected-notes" \
  "$scratch/notes.txt"

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all block end-to-end checks passed"
