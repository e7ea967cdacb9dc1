#!/usr/bin/env bash
# Unsaved notes survive a kill -9 and undo reaches into the last run, in the real note
# editor in a terminal (tmux): typed text, two seconds, kill -9, a new start asks, Y brings
# the text back and F10 saves it; N instead leaves a recovery copy beside the notes; a
# paragraph deleted and saved with F10 comes back with ^U in the next run.
# Usage: journal_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: journal_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

notes="$E2E_SCRATCH/notes.qvn"
original='first paragraph\r\n\r\nsecond paragraph\r\n\x1a'

# type_and_die TEXT: a run that types TEXT at the start and is killed with SIGKILL once
# its journal has had time to be written.
type_and_die() {
  e2e_start "'$program' /QV notes.qvn"
  e2e_wait_for "second paragraph" || { e2e_fail "the notes did not appear"; e2e_capture; }
  e2e_send_text "$1"
  e2e_wait_for "$1first" || e2e_fail "the typing did not appear"
  sleep 2.5
  kill -9 "$(e2e_program_pid)"
  e2e_wait_exit >/dev/null || true
}

# ---- Y: the text is back, and F10 saves it.
printf "$original" >"$notes"
type_and_die "lost? "
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "Recover them (Y/N)?" || { e2e_fail "no question at the next start"; e2e_capture; }
e2e_wait_for "Unsaved notes of" || e2e_fail "the question does not name the unsaved notes"
e2e_send y
e2e_wait_for "lost? first" || { e2e_fail "Y did not bring the text back"; e2e_capture; }
e2e_send F10
rc="$(e2e_wait_exit)" || true
e2e_check "F10 after Y ends with exit code 0" test "$rc" = 0
printf "lost? $original" >"$E2E_SCRATCH/expected"
e2e_same_bytes "the recovered text is saved byte for byte" "$E2E_SCRATCH/expected" "$notes"

# ---- N: a recovery copy beside the notes, and the file's own text.
printf "$original" >"$notes"
type_and_die "aside "
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "Recover them (Y/N)?" || { e2e_fail "no question after the second kill"; e2e_capture; }
e2e_send n
e2e_wait_for "notes.qvn.save" || { e2e_fail "the box does not say where the copy is"; e2e_capture; }
e2e_send Escape
e2e_send F10
rc="$(e2e_wait_exit)" || true
e2e_check "F10 after N ends with exit code 0" test "$rc" = 0
printf "aside $original" >"$E2E_SCRATCH/expected"
e2e_same_bytes "the recovery copy holds the unsaved text" "$E2E_SCRATCH/expected" "$notes.save"
printf "$original" >"$E2E_SCRATCH/expected"
e2e_same_bytes "the notes file is as it was" "$E2E_SCRATCH/expected" "$notes"

# ---- Undo into the last run: a paragraph deleted and saved comes back.
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "first paragraph" || { e2e_fail "the notes did not appear"; e2e_capture; }
e2e_send C-y
e2e_wait_gone "first paragraph" || e2e_fail "^Y did not delete the paragraph"
e2e_send F10
e2e_wait_exit >/dev/null || true
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "second paragraph" || { e2e_fail "the notes did not appear again"; e2e_capture; }
e2e_send C-u
e2e_wait_for "first paragraph" || { e2e_fail "^U did not bring the paragraph back"; e2e_capture; }
e2e_send F10
rc="$(e2e_wait_exit)" || true
e2e_check "F10 after ^U ends with exit code 0" test "$rc" = 0
e2e_same_bytes "the paragraph is saved back" "$E2E_SCRATCH/expected" "$notes"
e2e_finish
