#!/usr/bin/env bash
# A UTF-8 notes file with LF line ends in the real note editor in a terminal (tmux): its
# accented letters show as themselves, the characters the code page lacks as marked
# squares with a notice, and after an edit the file is saved in UTF-8 with LF line ends
# and those characters as they were; checked byte for byte.
# Usage: formats_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: formats_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

printf 'Caf\xc3\xa9 \xe2\x80\x93 \xe2\x80\x9cquoted\xe2\x80\x9d\nsecond\n' >"$E2E_SCRATCH/notes.txt"
e2e_start "'$program' /QV notes.txt"
if e2e_wait_for "3 characters shown as"; then
  e2e_pass "the load says how many characters are shown as placeholders"
else
  e2e_fail "no notice of the placeholders"
  e2e_capture
fi
e2e_send Escape
e2e_wait_gone "characters shown as" || e2e_fail "the notice stayed after Esc"
e2e_check "the accented letter shows as itself, the others as squares" \
  e2e_wait_for "Café ■ ■quoted■"

# An accented letter typed at the end of the first line, and a word on the second.
e2e_send End
e2e_send_text " été"
e2e_send Down End
e2e_send_text " line"
e2e_send F10

rc="$(e2e_wait_exit)" || true
e2e_check "F10 saves and ends with exit code 0" test "$rc" = 0
printf 'Caf\xc3\xa9 \xe2\x80\x93 \xe2\x80\x9cquoted\xe2\x80\x9d \xc3\xa9t\xc3\xa9\nsecond line\n' \
  >"$E2E_SCRATCH/expected"
e2e_same_bytes "the file is saved in UTF-8 with LF and no ^Z, every character kept" \
  "$E2E_SCRATCH/expected" "$E2E_SCRATCH/notes.txt"
e2e_finish
