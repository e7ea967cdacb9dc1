#!/usr/bin/env bash
# The note editor in a real terminal (tmux): it starts over the shell's screen on the
# default notes file, takes typing, F10 saves the file byte for byte and the shell's
# screen comes back; F12 is the Scroll Lock of the move mode; F1 opens the help; a notes
# file in a missing directory ends with the message and exit code 1; without the switch
# only the usage line on standard error, exit code 2.
# Usage: jotter_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: jotter_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

# The 0-based column of the first "┌" on a 1-based pane row, or -1.
corner_column() {
  local line prefix
  line="$(e2e_row "$1")"
  [[ "$line" == *┌* ]] || { echo -1; return; }
  prefix="${line%%┌*}"
  echo "${#prefix}"
}
# The lock indicators end row 25; tmux drops the trailing blank.
scroll_lock_shown() { e2e_row 25 | grep -q ' SL *$'; }
scroll_lock_off() { ! scroll_lock_shown; }
wait_scroll_lock() {
  for _ in $(seq 50); do
    scroll_lock_shown && return 0
    sleep 0.1
  done
  return 1
}

only_before_and_after() { [[ "$(e2e_capture | sed '/^$/d')" == $'BEFORE\nAFTER' ]]; }

# ---- The default notes file: type, move the window, look at the help, save.
e2e_start "echo SHELL-PICTURE; '$program' /QV"
if e2e_wait_for "F1-Help F2-Save" && e2e_wait_for " QV-Jotter "; then
  e2e_pass "the window and the key legend appear"
else
  e2e_fail "the editor did not appear:"; e2e_capture
fi
e2e_check "the frame's corner is at column 9" test "$(corner_column 5)" = 8

e2e_send_text "Hello world"
e2e_send Enter
e2e_send_text "second"

e2e_send F5
e2e_wait_for "to move/resize window" || e2e_fail "F5 did not show the move prompt"
e2e_send F12
e2e_check "F12 switches the Scroll Lock on" wait_scroll_lock
e2e_send Right Right Enter
if e2e_wait_for "F1-Help" && [[ "$(corner_column 5)" == 10 ]]; then
  e2e_pass "with F12 as Scroll Lock the arrows move the window"
else
  e2e_fail "the window did not move to column 11: $(corner_column 5)"; e2e_capture
fi
e2e_check "leaving the move mode switches the Scroll Lock off" scroll_lock_off

e2e_send F1
e2e_check "F1 opens the help menu" e2e_wait_for "Editor Commands"
e2e_send Enter
e2e_check "Enter opens the movement page" e2e_wait_for "Character left"
e2e_send Escape
e2e_check "Esc closes the page" e2e_wait_gone "Character left"
e2e_send Escape
e2e_check "Esc closes the menu" e2e_wait_gone "Editor Commands"

e2e_send F10
e2e_check "F10 saves and ends with exit code 0" test "$(e2e_wait_exit)" = 0
if e2e_capture | grep -qF "SHELL-PICTURE" && ! e2e_capture | grep -qF "QV-Jotter"; then
  e2e_pass "the shell's screen is back"
else
  e2e_fail "the shell's screen did not come back:"; e2e_capture
fi
printf 'Hello world\r\nsecond\x1a' >"$E2E_SCRATCH/expected"
e2e_same_bytes "the notes file holds the text, CR LF and one ^Z" "$E2E_SCRATCH/expected" \
  "$E2E_SCRATCH/qvnotes.qvn"

# ---- A notes file in a directory that does not exist.
e2e_start "'$program' /QV nodir/x.qvn"
e2e_check "a missing directory ends with exit code 1" test "$(e2e_wait_exit)" = 1
e2e_check "the message is left on the terminal" \
  e2e_wait_for "Illegal file name $E2E_SCRATCH/nodir/x.qvn"
e2e_check "nothing was created for the missing directory" test ! -e "$E2E_SCRATCH/nodir"

# ---- Without the switch nothing happens but the usage line on standard error.
e2e_start "echo BEFORE; '$program' notes 2>usage; rc=\$?; echo AFTER; exit \$rc"
e2e_check "without the switch the exit code is 2" test "$(e2e_wait_exit)" = 2
e2e_check "without the switch the terminal is untouched" only_before_and_after
e2e_check "without the switch standard error has the usage line" grep -q 'start it as' "$E2E_SCRATCH/usage"
e2e_check "without the switch no file is made" test ! -e "$E2E_SCRATCH/notes.QVN"

e2e_finish
