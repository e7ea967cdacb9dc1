#!/usr/bin/env bash
# Signals and blocked waits in the real note editor in tmux: kill -INT with unsaved notes
# takes the hang-up path (recovery copy, the line on standard error, the shell's screen
# back); a spooler that hangs is ended at the print time limit and F3 says the printer did
# not accept the notes; a hang-up while the spooler has a job writes the recovery copy at
# once; a save past the file size limit is a failed write, not the program's end. The
# stand-in spooler (lp, lpstat) lies first on PATH; the time limit is shortened
# with QV_PRINT_TIMEOUT.
# Usage: signals_test.sh BUILD_DIR
set -uo pipefail

build="$(cd "${1:?usage: signals_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

notes_text=$'first line\r\nsecond line\r\n'
expected_copy=$'new first line\r\nsecond line\r\n\x1a'

# alternate_screen: 1 while the pane shows a program's alternate screen.
alternate_screen() { tmux -L "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{alternate_on}'; }

# now_ms: the clock in milliseconds.
now_ms() { date +%s%3N; }

# start_editing DIR [ENVIRONMENT]: jotter on DIR/notes.qvn, standard error in DIR/err.txt,
# once its text shows; then a change typed that stays unsaved.
start_editing() {
  printf '%s' "$notes_text" >"$1/notes.qvn"
  e2e_start "cd '$1' && $2 '$program' /QV notes.qvn 2> err.txt"
  e2e_wait_for "first line" || e2e_fail "the text did not appear in $1"
  e2e_send_text "new "
  e2e_wait_for "new first line" || e2e_fail "the typing did not show"
}

# check_recovered DIR WHAT: the copy byte for byte, its line on standard error, exit 1.
check_recovered() {
  local rc
  rc="$(e2e_wait_exit)"
  [[ "$rc" == 1 ]] && e2e_pass "$2: exit code 1" || e2e_fail "$2: exit code $rc"
  e2e_same_bytes "$2: recovery copy" <(printf '%s' "$expected_copy") "$1/notes.qvn.save"
  local err
  err="$(cat "$1/err.txt")"
  [[ "$err" == "jotter: unsaved notes written to $1/notes.qvn.save" ]] &&
    e2e_pass "$2: standard error names the copy" || e2e_fail "$2: standard error was '$err'"
}

# --- kill -INT (^C itself is a key in raw mode).
interrupted="$E2E_SCRATCH/interrupted"
mkdir -p "$interrupted"
start_editing "$interrupted" ""
kill -INT "$(e2e_program_pid)"
check_recovered "$interrupted" "SIGINT"
[[ "$(alternate_screen)" == 0 ]] && e2e_pass "SIGINT: the shell's screen is back" ||
  e2e_fail "SIGINT: the terminal was left on the program's screen"

# --- A stand-in spooler with a default destination whose lp never finishes.
spooler="$E2E_SCRATCH/spooler"
mkdir -p "$spooler"
printf '#!/bin/sh\necho "system default destination: office"\n' >"$spooler/lpstat"
printf '#!/bin/sh\nexec sleep 1000\n' >"$spooler/lp"
chmod 755 "$spooler/lpstat" "$spooler/lp"
with_spooler="PATH='$spooler':\$PATH QV_PRINT_TIMEOUT=2"

# F3 comes back at the time limit with the print failure; editing goes on.
hung="$E2E_SCRATCH/hung"
mkdir -p "$hung"
start_editing "$hung" "$with_spooler"
jotter_pid="$(e2e_program_pid)"
start="$(now_ms)"
e2e_send F3
if e2e_wait_for "The printer did not accept the notes" 6; then
  took=$(($(now_ms) - start))
  ((took >= 1800 && took < 5000)) && e2e_pass "hung spooler: F3 answers at the time limit (${took} ms)" ||
    e2e_fail "hung spooler: F3 answered after ${took} ms"
else
  e2e_fail "hung spooler: no print failure message: $(e2e_capture)"
fi
pgrep -f "sleep 1000" -P "$jotter_pid" >/dev/null && e2e_fail "hung spooler: lp still runs" ||
  e2e_pass "hung spooler: lp was ended"
e2e_send Escape F9
rc="$(e2e_wait_exit)"
[[ "$rc" == 0 ]] && e2e_pass "hung spooler: F9 leaves" || e2e_fail "hung spooler: F9 exit code $rc"

# A hang-up while lp has the job (^K P prints the text; the notes stay unsaved): the
# recovery copy is there within a second, without waiting for the time limit.
waiting="$E2E_SCRATCH/waiting"
mkdir -p "$waiting"
start_editing "$waiting" "PATH='$spooler':\$PATH"
jotter_pid="$(e2e_program_pid)"  # before lp runs below it
e2e_send C-k p
e2e_wait_for "Printing" 3 || e2e_fail "^K P did not start printing"
sleep 0.3
start="$(now_ms)"
kill -HUP "$jotter_pid"
for _ in $(seq 100); do
  [[ -s "$waiting/err.txt" ]] && break
  sleep 0.01
done
took=$(($(now_ms) - start))
((took < 1000)) && e2e_pass "hang-up during the spooler's wait: recovered in ${took} ms" ||
  e2e_fail "hang-up during the spooler's wait: nothing after ${took} ms"
check_recovered "$waiting" "hang-up during the spooler's wait"

# --- A save past the file size limit fails as a write does (EFBIG), instead of
# ending the program by SIGXFSZ: the failure is reported, the notes file is intact and
# no partly written file is left.
limited="$E2E_SCRATCH/limited"
mkdir -p "$limited"
for i in $(seq 200); do printf 'line %d of the notes\r\n' "$i"; done >"$limited/notes.qvn"
cp "$limited/notes.qvn" "$E2E_SCRATCH/limited.orig"
e2e_start "cd '$limited' && ulimit -f 2 && '$program' /QV notes.qvn"
e2e_wait_for "line 1 of" || e2e_fail "file size limit: the text did not appear"
e2e_send_text "x"
e2e_send F2
e2e_check "file size limit: the failed write is reported" \
  e2e_wait_for "Error while writing output to $limited/notes.qvn" 5
rc_file="$E2E_SCRATCH/rc.$E2E_RUN"
[[ -f "$rc_file" && "$(cat "$rc_file")" -gt 128 ]] &&
  e2e_fail "file size limit: ended by a signal ($(cat "$rc_file"))" ||
  e2e_pass "file size limit: not ended by a signal"
e2e_same_bytes "file size limit: the notes file intact" "$E2E_SCRATCH/limited.orig" "$limited/notes.qvn"
[[ "$(ls -A "$limited")" == "notes.qvn" ]] && e2e_pass "file size limit: no file left behind" ||
  e2e_fail "file size limit: left $(ls -A "$limited")"

e2e_finish
