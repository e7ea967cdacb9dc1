#!/usr/bin/env bash
# A short editing session in the real note editor in a terminal (tmux): typing, a line
# break, cursor keys, the deletes and a TAB, then F10; the saved notes file is checked
# byte for byte.
# Usage: editing_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: editing_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

printf 'first line\r\nsecond line\r\n  third\r\n' >"$E2E_SCRATCH/notes.qvn"
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "first line" || { e2e_fail "the text did not appear"; e2e_capture; }

# Line 1: "Hello" and a break in front of the old first line (insert mode).
e2e_send_text "Hello"
e2e_send Enter
# Line 2: append at its end, then a typo taken back with Backspace.
e2e_send End
e2e_send_text " onex"
e2e_send BSpace
# Line 3: the first word goes with ^T.
e2e_send Down Home C-t
# Line 4: a new line under "  third" is indented like it.
e2e_send Down End Enter
e2e_send_text "fourth"
# Line 1 again: the TAB key aligns under nothing on the first line; ^P Tab enters a TAB.
e2e_send C-PageUp End C-p Tab
e2e_send_text "!"
e2e_send F10

rc="$(e2e_wait_exit)" || true
e2e_check "F10 saves and ends with exit code 0" test "$rc" = 0

printf 'Hello\t!\r\nfirst line one\r\n line\r\n  third\r\n  fourth\r\n\x1a' >"$E2E_SCRATCH/expected"
e2e_same_bytes "the saved file holds the edited text and one ^Z" "$E2E_SCRATCH/expected" \
  "$E2E_SCRATCH/notes.qvn"
e2e_finish
