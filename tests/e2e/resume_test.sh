#!/usr/bin/env bash
# The real note editor (tmux) resumes where it ended: type, move the window with F5, set
# a marker and a block, F10; the next start shows the window at its new place and the
# cursor where it was, and ^Q 0 and the block still work. A state file that the user may
# not read (as nobody, when run as root) is passed over and written anew at the end.
# Usage: resume_test.sh BUILD_DIR
set -uo pipefail

build="$(cd "${1:?usage: resume_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init
scratch="$E2E_SCRATCH"

for n in 01 02 03 04 05 06 07 08 09 10 11 12; do printf 'line %s\r\n' "$n"; done >"$scratch/notes.qvn"

# cursor_on TEXT COLUMN: the terminal's cursor stands on the row that shows TEXT, COLUMN
# characters into it (0 = on its first character).
cursor_on() {
  local row column at
  row="$(e2e_capture | grep -nF -- "$1" | head -1 | cut -d: -f1)"
  at="$(e2e_capture | sed -n "${row}p" | python3 -c 'import sys; l=sys.stdin.read(); print(l.index(sys.argv[1]))' "$1")"
  column="$(tmux -L "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{cursor_x},#{cursor_y}')"
  [[ -n "$row" && "$column" == "$((at + $2)),$((row - 1))" ]]
}

# frame_at COLUMN ROW: the window's top-left corner is at that 1-based cell.
frame_at() {
  local line
  line="$(e2e_row "$2")"
  [[ "${line:0:$1}" == "$(printf '%*s' $(($1 - 1)) '')┌" ]]
}

# --- The first run: typing on line 4, the window moved 3 right and 2 down (F12 is the
# Scroll Lock that makes F5's arrows move), marker 0 on line 4, a block from line 5 to
# line 6 at column 7, and the cursor left on line 8.
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "line 01" || { e2e_fail "the editor did not appear:"; e2e_capture; e2e_finish; }
e2e_send Down Down Down
e2e_send_text "typed "
e2e_wait_for "typed line 04" || e2e_fail "the typing did not show"
e2e_send F5 F12 Right Right Right Down Down Enter
e2e_wait_for "F1-Help" || e2e_fail "the move did not end"
e2e_send C-k 0 Down C-k b Down C-k k Down Down
e2e_wait_for "Line 8    Col 7" || e2e_fail "the cursor did not reach line 8"
e2e_send F10
rc="$(e2e_wait_exit)"
e2e_check "F10 ended with exit code 0" test "$rc" = 0
state="$XDG_STATE_HOME/jotter/state"
e2e_check "the state file is the user's alone" test "$(stat -c %a "$state")" = 600

# --- The second run: everything where it was left.
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "Line 8    Col 7" || e2e_fail "the cursor is not on line 8, column 7:"
e2e_check "the window at its new place" frame_at 12 7
e2e_check "the cursor where it was" cursor_on "line 08" 6
e2e_send C-q 0
e2e_wait_for "Line 4    Col 7" || e2e_fail "^Q 0 did not go to the marker"
e2e_check "^Q 0 put the cursor on the marker" cursor_on "typed line 04" 6
# Copy the block (^K C) to marker 0 and save.
e2e_send C-k c F10
rc="$(e2e_wait_exit)"
e2e_check "F10 ended with exit code 0" test "$rc" = 0
{
  printf 'line 01\r\nline 02\r\nline 03\r\ntyped 5\r\nline 0line 04\r\n'
  for n in 05 06 07 08 09 10 11 12; do printf 'line %s\r\n' "$n"; done
  printf '\x1a'
} >"$scratch/expected"
e2e_same_bytes "the remembered block was copied to the marker" "$scratch/expected" "$scratch/notes.qvn"

# --- A state file its user may not read: jotter starts as without one (the window it
# remembers is not used), the notes stay as they are, and the end writes a good state
# file in its place.
other="$scratch/other"
mkdir -p "$other"
printf 'one\r\n' >"$other/notes.qvn"
e2e_start "cd other && XDG_STATE_HOME='$other/state' '$program' /QV notes.qvn"
e2e_wait_for "Line 1    Col 1" || e2e_fail "jotter did not start on other/notes.qvn"
e2e_send F5 F12 Right Right Right Down Down Enter F10
rc="$(e2e_wait_exit)"
written="$other/state/jotter/state"
e2e_check "a moved window remembered for other/notes.qvn" grep -q "win=13,8,73,18" "$written"
chmod 000 "$written"
[[ "$(id -u)" -eq 0 ]] && chown -R nobody "$other" && chown root "$written"
e2e_start "cd other && XDG_STATE_HOME='$other/state' $(e2e_unprivileged "$program") /QV notes.qvn"
e2e_wait_for "Line 1    Col 1" || { e2e_fail "jotter did not start:"; e2e_capture; }
e2e_check "the default window" frame_at 9 5
e2e_send Down F10
rc="$(e2e_wait_exit)"
e2e_check "F10 ended with exit code 0" test "$rc" = 0
printf 'one\r\n' >"$scratch/expected-other"
e2e_same_bytes "the notes unchanged" "$scratch/expected-other" "$other/notes.qvn"
e2e_check "the state written anew, private" test "$(stat -c %a "$written")" = 600
[[ "$(id -u)" -eq 0 ]] && e2e_check "by nobody" test "$(stat -c %U "$written")" = nobody
e2e_check "holding the last run" grep -q "win=10,6,70,16 .* cursor=5,2,1 " "$written"
e2e_finish
