#!/usr/bin/env bash
# Printing from the real jotter: F3 hands the notes to the system spooler (a stand-in lp
# on PATH) as UTF-8, box-drawing and accented characters included; with QV_PRINTER the
# file gets the code page 437 bytes unchanged.
# Usage: print_spooler_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build="$(cd "${1:?usage: print_spooler_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
e2e_require_built "$program"
e2e_init

mkdir -p "$E2E_SCRATCH/bin"
printf '#!/bin/sh\necho "system default destination: desk"\n' >"$E2E_SCRATCH/bin/lpstat"
printf '#!/bin/sh\ncat >>"%s/job"\n' "$E2E_SCRATCH" >"$E2E_SCRATCH/bin/lp"
chmod +x "$E2E_SCRATCH/bin/lpstat" "$E2E_SCRATCH/bin/lp"
text="╔═╗ café"

# print_notes SETTINGS: types the text into new notes, F3, F10.
print_notes() {
  rm -f "$E2E_SCRATCH/notes.QVN"
  e2e_start "$1 '$program' /QV notes.QVN"
  e2e_wait_for "F10" || e2e_fail "jotter did not start"
  e2e_send_text "$text"
  e2e_send F3
  sleep 0.5
  e2e_send F10
  e2e_wait_exit >/dev/null
}

print_notes "PATH='$E2E_SCRATCH/bin':\$PATH"
if grep -qF "$text" "$E2E_SCRATCH/job" && ! LC_ALL=C grep -q $'\xC9' "$E2E_SCRATCH/job"; then
  e2e_pass "the spooler gets the notes as UTF-8"
else
  e2e_fail "the spooler's job:"
  od -c "$E2E_SCRATCH/job" | head
fi

print_notes "QV_PRINTER=printout"
if LC_ALL=C grep -q $'\xC9\xCD\xBB caf\x82' "$E2E_SCRATCH/printout"; then
  e2e_pass "a printer file gets the code page 437 bytes"
else
  e2e_fail "the printer file:"
  od -c "$E2E_SCRATCH/printout" | head
fi

e2e_finish
