#!/usr/bin/env bash
# Blocks in the real note editor (tmux): mark a block with F7 and F8, copy it to the end,
# write it to a file with ^K W (the default extension added), read it back at the text's
# start with ^K R (the name offered again), print it to a file printer, and check the
# block file, the printer bytes and the saved notes byte for byte.
# Usage: blocks_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: blocks_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init
scratch="$E2E_SCRATCH"

printf 'alpha beta\r\ngamma\r\n' >"$scratch/notes.txt"

e2e_start "QV_PRINTER='$scratch/printer.out' '$program' /QV notes.txt"
e2e_wait_for "F1-Help" || { e2e_fail "the editor did not appear:"; e2e_capture; e2e_finish; }

# The first line as the block: F7 at its start, F8 at the start of the next line.
e2e_send F7 Down F8
# To the end of the text (^Q C) and copy it there (^K C).
e2e_send C-q c
e2e_send C-k c
# Write the copy (^K W) to a name without extension.
e2e_send C-k w
e2e_wait_for "Write block to file:" || e2e_fail "no write prompt:"
e2e_send_text "blk"
e2e_send Enter
for _ in $(seq 50); do [[ -f "$scratch/blk.QVN" ]] && break; sleep 0.1; done
printf 'alpha beta\r\n\x1a' >"$scratch/expected-block"
e2e_same_bytes "^K W wrote the block and a ^Z to blk.QVN" "$scratch/expected-block" "$scratch/blk.QVN"

# Back to the start (^Q R) and read it in (^K R): the prompt offers the name again.
e2e_send C-q r
e2e_send C-k r
e2e_wait_for "Read block from file: blk" || e2e_fail "the read prompt did not offer the last name:"
e2e_send Enter
e2e_wait_for "Line 1 " || true

# Print the block just read (^K P) to the file printer.
e2e_send C-k p
for _ in $(seq 50); do [[ -s "$scratch/printer.out" ]] && break; sleep 0.1; done
printf 'alpha beta\r\n' >"$scratch/expected-print"
e2e_same_bytes "^K P printed the shown block unchanged" "$scratch/expected-print" \
  "$scratch/printer.out"

e2e_send F10
rc="$(e2e_wait_exit)" || true
e2e_check "F10 saved and ended with exit code 0" test "$rc" = 0
printf 'alpha beta\r\nalpha beta\r\ngamma\r\nalpha beta\r\n\x1a' >"$scratch/expected-notes"
e2e_same_bytes "the notes hold the read block, the text and the copy" "$scratch/expected-notes" \
  "$scratch/notes.txt"
e2e_finish
