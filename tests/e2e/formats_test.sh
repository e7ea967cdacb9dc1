#!/usr/bin/env bash
# A UTF-8 notes file with LF line ends in the real note editor in a terminal (tmux): its
# accented letters and the characters one cell shows (quotes, dashes) show as themselves,
# a wide character as a marked square with a notice that takes no key; after an edit the file is saved in UTF-8 with LF line ends
# and those characters as they were; checked byte for byte.
# Usage: formats_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: formats_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

printf 'Caf\xc3\xa9 \xe2\x80\x93 \xe2\x80\x9cquoted\xe2\x80\x9d \xf0\x9f\x8e\x89\nsecond\n' \
  >"$E2E_SCRATCH/notes.txt"
e2e_start "'$program' /QV notes.txt"
e2e_check "the accented letter, the dash and the quotes show as themselves, the emoji as a square" \
  e2e_wait_for "Café – “quoted” ■"
if e2e_wait_for "1 character shown as ■ is kept as it is"; then
  e2e_pass "the load counts only the character shown as a square"
else
  e2e_fail "no notice of the character shown as a square"
  e2e_capture
fi

# The notice takes no key: End, the first key, moves to the line's end. Then an accented
# letter typed there, and a word on the second line.
e2e_send End
e2e_send_text " été"
e2e_send Down End
e2e_send_text " line"
e2e_send F10

rc="$(e2e_wait_exit)" || true
e2e_check "F10 saves and ends with exit code 0" test "$rc" = 0
printf 'Caf\xc3\xa9 \xe2\x80\x93 \xe2\x80\x9cquoted\xe2\x80\x9d \xf0\x9f\x8e\x89 \xc3\xa9t\xc3\xa9\nsecond line\n' \
  >"$E2E_SCRATCH/expected"
e2e_same_bytes "the file is saved in UTF-8 with LF and no ^Z, every character kept" \
  "$E2E_SCRATCH/expected" "$E2E_SCRATCH/notes.txt"
e2e_finish
