#!/usr/bin/env bash
# The terminal round trip in tmux: keys typed in the pane reach the program as the right
# BIOS pairs, its screen appears in the pane in CP437 glyphs and colour, pastes and
# resizes work, and every way of ending gives the terminal back.
# Usage: terminal_round_trip_test.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$0")/lib.sh"

build="$(cd "${1:?usage: terminal_round_trip_test.sh BUILD_DIR}" && pwd)"
program="$build/tests/echo_keys"
[[ -x "$program" ]] || { echo "FAIL: no program at $program"; exit 1; }
e2e_init

count=0
# expect_key TMUX_KEY PAIR: one key press arrives as the BIOS pair.
expect_key() {
  count=$((count + 1))
  e2e_send "$1"
  if e2e_wait_for "last #$count: $2" 3; then
    e2e_pass "$1 -> $2"
  else
    e2e_fail "$1: expected $2, pane shows '$(e2e_row 2)'"
    count="$(e2e_row 2 | sed -n 's/^last #\([0-9]*\):.*/\1/p')"
    count="${count:-0}"
  fi
}

# --- Nothing at all without a screen worth showing.
python3 - "$program" <<'PY' && e2e_pass "quiet end writes no byte to the terminal" ||
import os, pty, sys
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1], "quiet"])
out = b""
while True:
    try:
        data = os.read(fd, 4096)
    except OSError:
        break
    if not data:
        break
    out += data
_, status = os.waitpid(pid, 0)
sys.exit(0 if out == b"" and os.waitstatus_to_exitcode(status) == 0 else 1)
PY
  e2e_fail "quiet end wrote to the terminal or failed"

# --- Keys.
e2e_start "echo shell-before; '$program'"
e2e_wait_for "echo_keys ready" || { e2e_fail "program did not start"; e2e_capture; e2e_finish; }

while read -r key pair; do
  expect_key "$key" "$pair"
done <<'KEYS'
a 61/1E
A 41/1E
1 31/02
Space 20/39
Enter 0D/1C
Tab 09/0F
BSpace 08/0E
C-a 01/1E
C-c 03/2E
C-s 13/1F
C-q 11/10
C-z 1A/2C
C-\ 1C/2B
Escape 1B/01
M-e 00/12
M-x 00/2D
F1 00/3B
F5 00/3F
F9 00/43
F11 00/85
Up 00/48
Down 00/50
Left 00/4B
Right 00/4D
Home 00/47
End 00/4F
PPage 00/49
NPage 00/51
IC 00/52
DC 00/53
C-Left 00/73
C-Right 00/74
C-Home 00/77
C-End 00/75
C-PPage 00/84
C-NPage 00/76
BTab 00/0F
KEYS

count=$((count + 1))
e2e_send_text "é"
e2e_check "typed é -> CP437 82h" e2e_wait_for "last #$count: 82/00" 3

e2e_send F12
e2e_check "F12 toggles Scroll Lock on" e2e_wait_for "scroll: on" 3
e2e_send F12
e2e_check "F12 toggles Scroll Lock off" e2e_wait_for "scroll: off" 3

e2e_paste $'ab\ncd'
count=$((count + 5))
e2e_check "a paste arrives as its keys, the line end as Enter" \
  e2e_wait_for "61/1E 62/30 0D/1C 63/2E 64/20" 3

e2e_send_text $'\e[<0;5;3M'
e2e_check "a mouse report becomes a press" e2e_wait_for "mouse: L 4,2" 3

# --- The screen in the pane.
e2e_check "CP437 box drawn in its glyphs" e2e_wait_for "╔════╗" 1
e2e_check "box line" e2e_wait_for "║ hi ║" 1
box_row="$(e2e_capture -e | sed -n 6p)"
# Bright yellow on blue: colour 11 where the terminal has 16, bold yellow where it has 8.
if [[ "$box_row" == *$'\e[93m\e[44m╔'* || "$box_row" == *$'\e[1m\e[33m\e[44m╔'* ]]; then
  e2e_pass "1Eh shown as bright yellow on blue"
else
  e2e_fail "box colours: $(printf '%s' "$box_row" | cat -v)"
fi

# --- Resize: a notice when too small, everything back when large enough.
e2e_resize 60 20
e2e_check "small terminal shows the notice" \
  e2e_wait_for "Please make the terminal at least 80 x 25" 3
e2e_resize 80 25
e2e_check "notice gone after growing" \
  e2e_wait_gone "Please make the terminal at least 80 x 25" 3
e2e_check "screen drawn anew after growing" e2e_wait_for "║ hi ║" 3

# --- Normal end: F10, exit code 0, the shell's screen back.
e2e_send F10
rc="$(e2e_wait_exit)"
[[ "$rc" == 0 ]] && e2e_pass "F10 ends with exit code 0" || e2e_fail "exit code $rc"
e2e_capture | grep -qF "shell-before" && ! e2e_capture | grep -qF "echo_keys ready" &&
  e2e_pass "the shell's screen is back" || { e2e_fail "screen after the end:"; e2e_capture; }

# --- Fatal end: the message stays on screen until a key, then exit code 1 and the
# message on standard error, in UTF-8.
e2e_start "'$program' fatal 2> err.txt"
e2e_wait_for "Fatal: disk é full" || e2e_fail "the fatal message was not shown"
sleep 0.3
[[ -f "$E2E_SCRATCH/rc.$E2E_RUN" ]] && e2e_fail "fatal end: the message did not wait for a key" ||
  e2e_pass "fatal end: the message waits for a key"
e2e_send Enter
rc="$(e2e_wait_exit)"
[[ "$rc" == 1 ]] && e2e_pass "fatal end: exit code 1" || e2e_fail "fatal end: exit code $rc"
[[ "$(cat "$E2E_SCRATCH/err.txt")" == "Fatal: disk é full" ]] &&
  e2e_pass "fatal message on standard error" ||
  e2e_fail "standard error: '$(cat "$E2E_SCRATCH/err.txt")'"

# --- SIGTERM: exit code 1 and the terminal restored (cooked mode, echo on).
e2e_start "'$program'; stty -a > stty.txt"
e2e_wait_for "echo_keys ready" || e2e_fail "program did not start"
kill -TERM "$(e2e_program_pid)"
e2e_wait_exit >/dev/null
grep -q -- " icanon" "$E2E_SCRATCH/stty.txt" && grep -q -- " echo " "$E2E_SCRATCH/stty.txt" &&
  e2e_pass "SIGTERM: terminal back in its normal modes" ||
  e2e_fail "SIGTERM: terminal modes $(cat "$E2E_SCRATCH/stty.txt" 2>/dev/null | tr '\n' ' ')"
e2e_start "'$program'"
e2e_wait_for "echo_keys ready" || e2e_fail "program did not start"
kill -TERM "$(e2e_program_pid)"
rc="$(e2e_wait_exit)"
[[ "$rc" == 1 ]] && e2e_pass "SIGTERM: exit code 1" || e2e_fail "SIGTERM: exit code $rc"

e2e_finish
