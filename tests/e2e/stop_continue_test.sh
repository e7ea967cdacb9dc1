#!/usr/bin/env bash
# Stopped and continued under an interactive shell in tmux: kill -TSTP gives the terminal
# back (the shell's screen, its modes: typing echoes), fg takes it again with the whole
# screen drawn anew and raw mode back (typing edits, ^C is a key), and the notes are
# saved as typed; a stop while the program waits for the spooler is answered at once.
# Usage: stop_continue_test.sh BUILD_DIR
set -uo pipefail

build="$(cd "${1:?usage: stop_continue_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

alternate_screen() { tmux -L "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{alternate_on}'; }

printf 'first line\r\nsecond line\r\n' >"$E2E_SCRATCH/notes.qvn"
e2e_start "PS1='shell> ' exec bash --norc --noprofile -i"
e2e_wait_for "shell>" || e2e_fail "no shell prompt"
e2e_send_text "'$program' /QV notes.qvn"
e2e_send Enter
e2e_wait_for "first line" || e2e_fail "the text did not appear"
jotter_pid="$(e2e_program_pid)"
e2e_send_text "new "
e2e_wait_for "new first line" || e2e_fail "the typing did not show"

kill -TSTP "$jotter_pid"
e2e_check "stopped: the shell says so" e2e_wait_for "Stopped" 5
[[ "$(alternate_screen)" == 0 ]] && e2e_pass "stopped: the shell's screen is back" ||
  e2e_fail "stopped: still on the program's screen"
e2e_check "stopped: the program's screen is gone" e2e_wait_gone "new first line" 2
e2e_send_text "echo typed-in-the-shell"
e2e_check "stopped: the shell echoes typing" e2e_wait_for "echo typed-in-the-shell" 2
e2e_send Enter
e2e_wait_for "shell> " || e2e_fail "no prompt after the echo"

e2e_send_text "fg"
e2e_send Enter
e2e_check "continued: the whole screen is drawn again" e2e_wait_for "new first line" 5
e2e_check "continued: the frame is drawn again" e2e_wait_for "second line" 2
[[ "$(alternate_screen)" == 1 ]] && e2e_pass "continued: the program's screen again" ||
  e2e_fail "continued: not on the program's screen"
e2e_send_text "more "
e2e_check "continued: typing edits the text" e2e_wait_for "new more first line" 3
e2e_check "continued: nothing echoed" e2e_wait_gone "fg" 2
e2e_send C-c
sleep 0.3
kill -0 "$jotter_pid" 2>/dev/null && e2e_pass "continued: ^C is a key" || e2e_fail "continued: ^C ended it"
e2e_send F10
e2e_wait_gone "new more first line" 5 || e2e_fail "F10 did not leave"
e2e_send_text "echo \"status=\$?\""  # fg's status is the program's exit code
e2e_send Enter
e2e_check "F10 leaves with exit code 0" e2e_wait_for "status=0" 3
printf 'new more first line\r\nsecond line\r\n\x1a' >"$E2E_SCRATCH/expected"
e2e_same_bytes "the notes as typed" "$E2E_SCRATCH/expected" "$E2E_SCRATCH/notes.qvn"

# A stop while the program waits for the spooler (one that never finishes) is answered
# at once, and after fg the wait goes on to its time limit.
spooler="$E2E_SCRATCH/spooler"
mkdir -p "$spooler"
printf '#!/bin/sh\necho "system default destination: office"\n' >"$spooler/lpstat"
printf '#!/bin/sh\nexec sleep 1000\n' >"$spooler/lp"
chmod 755 "$spooler/lpstat" "$spooler/lp"
printf 'to print\r\n' >"$E2E_SCRATCH/print.qvn"
e2e_send_text "clear; PATH='$spooler':\$PATH QV_PRINT_TIMEOUT=3 '$program' /QV print.qvn"
e2e_send Enter
e2e_wait_for "to print" || e2e_fail "the text to print did not appear: $(e2e_capture)"
jotter_pid="$(e2e_program_pid)"
e2e_send C-k p
e2e_wait_for "Printing" 3 || e2e_fail "^K P did not start printing"
kill -TSTP "$jotter_pid"
e2e_check "stopped while printing: the shell's screen is back" e2e_wait_gone "Printing" 2
e2e_send_text "fg"
e2e_send Enter
e2e_check "continued while printing: the screen drawn again" e2e_wait_for "Printing" 3
e2e_check "continued while printing: the wait ends at its limit" e2e_wait_for "Printing failed" 5
e2e_send Escape F9
e2e_check "F9 leaves" e2e_wait_gone "to print" 5

e2e_finish
