#!/usr/bin/env bash
# Undo and Redo in the real note editor in a terminal (tmux): a deleted line comes back
# with ^U and goes again with ^Q U, a typed word is taken back, and F10 saves the result;
# the saved notes file is checked byte for byte.
# Usage: undo_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: undo_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

printf 'keep me\r\ndrop me\r\nlast\r\n' >"$E2E_SCRATCH/notes.qvn"
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "drop me" || { e2e_fail "the text did not appear"; e2e_capture; }

# ^Y takes "keep me"; ^U brings it back, ^Q U takes it again, ^U once more brings it back.
e2e_send C-y
e2e_wait_gone "keep me" || e2e_fail "^Y did not delete the line"
e2e_send C-u
e2e_wait_for "keep me" || e2e_fail "^U did not bring the line back"
e2e_send C-q u
e2e_wait_gone "keep me" || e2e_fail "^Q U did not delete the line again"
e2e_send C-u
e2e_wait_for "keep me" || e2e_fail "the second ^U did not bring the line back"
# A word typed at the end of the text is one step.
e2e_send C-PageDown
e2e_send_text "typo"
e2e_wait_for "typo" || e2e_fail "the typing did not appear"
e2e_send C-u
e2e_wait_gone "typo" || e2e_fail "^U did not take the typing back"
e2e_send F10

rc="$(e2e_wait_exit)" || true
e2e_check "F10 saves and ends with exit code 0" test "$rc" = 0
printf 'keep me\r\ndrop me\r\nlast\r\n\x1a' >"$E2E_SCRATCH/expected"
e2e_same_bytes "the saved file holds the text as it was" "$E2E_SCRATCH/expected" \
  "$E2E_SCRATCH/notes.qvn"
e2e_finish
