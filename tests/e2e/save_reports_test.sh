#!/usr/bin/env bash
# What a real terminal shows after a save and after a fatal load: " Saved " goes at the
# next key, which arrives only once the program is idle; a save to a FIFO nobody reads
# fails with its reason; a load message too long for row 25 is shown in a box and goes
# to standard error whole.
# Usage: save_reports_test.sh BUILD_DIR
set -uo pipefail

build="$(cd "${1:?usage: save_reports_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

# --- " Saved " until the next key.
printf 'abc\r\n' >"$E2E_SCRATCH/n.qvn"
e2e_start "cd '$E2E_SCRATCH' && '$program' /QV n.qvn"
e2e_wait_for "abc" || e2e_fail "the notes did not appear"
e2e_send_text "Q"
e2e_send F2
e2e_wait_for " Saved " || { e2e_fail "no Saved after F2"; e2e_capture; }
sleep 0.3  # the program is idle before the next key comes
e2e_send_text "x"
e2e_wait_for " F1-Help F2-Save" && e2e_pass "the legend is back after the next key" ||
  { e2e_fail "Saved stayed after a key"; e2e_capture; }
e2e_send F9
e2e_wait_exit >/dev/null

# --- A FIFO that nobody reads: the save fails with its reason.
mkfifo "$E2E_SCRATCH/f.qvn"
e2e_start "cd '$E2E_SCRATCH' && '$program' /QV f.qvn"
e2e_wait_for "F1-Help" || e2e_fail "a FIFO notes file did not load"
e2e_send_text "x"
e2e_send F2
e2e_wait_for "Unable to create output file" && e2e_wait_for "No such device or" && e2e_pass "FIFO: the save fails with its reason" ||
  { e2e_fail "FIFO: no failure shown"; e2e_capture; }
e2e_send Escape
sleep 0.2
e2e_send F9
e2e_wait_exit >/dev/null

# --- A load message longer than row 25.
deep="$E2E_SCRATCH/a-directory-with-a-name-long-enough-to-push-the-message-past-the-row"
mkdir -p "$deep"
for _ in $(seq 2560); do printf '%078d\r\n' 0 | tr 0 x; done >"$deep/b.qvn"
e2e_start "cd '$deep' && '$program' /QV b.qvn 2>'$E2E_SCRATCH/err.txt'"
e2e_wait_for "fit" && e2e_pass "too large: the whole message is shown" ||
  { e2e_fail "too large: the message's end is not shown"; e2e_capture; }
e2e_send Escape
rc="$(e2e_wait_exit)"
[[ "$rc" == 1 ]] && e2e_pass "too large: exit code 1" || e2e_fail "too large: exit code $rc"
expected="Insufficient text buffer size: $deep/b.qvn is too large: 204,800 bytes, at most 63,926 fit"
[[ "$(cat "$E2E_SCRATCH/err.txt")" == "$expected" ]] && e2e_pass "too large: standard error has it whole" ||
  e2e_fail "too large: standard error has: $(cat "$E2E_SCRATCH/err.txt")"

e2e_finish
