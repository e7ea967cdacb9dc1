#!/usr/bin/env bash
# Find and replace in the real note editor (tmux): a find that moves the cursor behind
# the match, a replace that asks its question, and a global replace without questions;
# F10 saves, and the notes file is checked byte for byte.
# Usage: find_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: find_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

printf 'the cat sat on the mat\r\nthe end\r\n' >"$E2E_SCRATCH/notes.qvn"
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "the cat sat" || { e2e_fail "the text did not appear"; e2e_capture; e2e_finish; }

# Find "mat": the cursor lands behind it, so the typed s follows it.
e2e_send C-q f
e2e_wait_for "Find:" || e2e_fail "no Find prompt"
e2e_send_text "mat"
e2e_send Enter
e2e_wait_for "Options:" || e2e_fail "no Options prompt"
e2e_send Enter
e2e_send_text "s"
e2e_check "the cursor stands behind the match" e2e_wait_for "on the mats"

# Back to the text's start (^Q R), then replace "cat" by "dog", answering the question.
e2e_send C-q r
e2e_send C-q a
e2e_wait_for "Find:" || e2e_fail "no Find prompt for the replace"
e2e_send_text "cat"
e2e_send Enter
e2e_wait_for "Replace with:" || e2e_fail "no Replace with prompt"
e2e_send_text "dog"
e2e_send Enter
e2e_wait_for "Options:" || e2e_fail "no Options prompt for the replace"
e2e_send Enter
e2e_check "the replace asks" e2e_wait_for "Replace (Y/N):"
e2e_send y
e2e_check "the answer replaces" e2e_wait_for "the dog sat"

# Every "the" becomes "a" without a question (options gn), from the text's start.
e2e_send C-q a
e2e_wait_for "Find:" || e2e_fail "no Find prompt for the global replace"
e2e_send_text "the"
e2e_send Enter
e2e_wait_for "Replace with:" || e2e_fail "no Replace with prompt for the global replace"
e2e_send_text "a"
e2e_send Enter
e2e_wait_for "Options:" || e2e_fail "no Options prompt for the global replace"
e2e_send_text "gn"
e2e_send Enter
e2e_check "the global replace shows its result" e2e_wait_for "a end"
e2e_send F10

rc="$(e2e_wait_exit)" || true
e2e_check "F10 saves and ends with exit code 0" test "$rc" = 0

printf 'a dog sat on a mats\r\na end\r\n\x1a' >"$E2E_SCRATCH/expected"
e2e_same_bytes "the saved file holds the replaced text and one ^Z" "$E2E_SCRATCH/expected" \
  "$E2E_SCRATCH/notes.qvn"
e2e_finish
