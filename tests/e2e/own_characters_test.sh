#!/usr/bin/env bash
# Characters the code page lacks in the real note editor in a terminal (tmux): a paste of
# text from a web page keeps every character, shows those one cell can show as
# themselves and a wide one as a square, and is saved byte for byte; a file of curly
# quotes shows them as they are, with no notice, so F10 at once ends the program.
# Usage: own_characters_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: own_characters_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

printf 'first\n' >"$E2E_SCRATCH/pasted.txt"
e2e_start "'$program' /QV pasted.txt"
e2e_wait_for "first" || e2e_fail "the text did not appear"
e2e_send End
e2e_paste ' Pasted: “quoted” — 🎉 done'
e2e_check "the paste shows as pasted, the wide character as a square" \
  e2e_wait_for "first Pasted: “quoted” — ■ done"
e2e_send F10
rc="$(e2e_wait_exit)" || true
e2e_check "F10 saves and ends with exit code 0" test "$rc" = 0
printf 'first Pasted: \xe2\x80\x9cquoted\xe2\x80\x9d \xe2\x80\x94 \xf0\x9f\x8e\x89 done\n' \
  >"$E2E_SCRATCH/expected"
e2e_same_bytes "every pasted character is saved" "$E2E_SCRATCH/expected" "$E2E_SCRATCH/pasted.txt"

printf '\xe2\x80\x9cone\xe2\x80\x9d and \xe2\x80\x98two\xe2\x80\x99\n' >"$E2E_SCRATCH/quotes.txt"
cp "$E2E_SCRATCH/quotes.txt" "$E2E_SCRATCH/quotes.before"
e2e_start "'$program' /QV quotes.txt"
e2e_check "curly quotes show as themselves" e2e_wait_for "“one” and ‘two’"
e2e_send F10
rc="$(e2e_wait_exit)" || true
e2e_check "F10 at once ends the program: no key goes to a notice" test "$rc" = 0
e2e_same_bytes "the unedited file is as it was" "$E2E_SCRATCH/quotes.before" \
  "$E2E_SCRATCH/quotes.txt"
e2e_finish
