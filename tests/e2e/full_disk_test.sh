#!/usr/bin/env bash
# Saving to a full disk (a small tmpfs) in a real terminal: the reason is shown and the
# text kept, and the save after space was freed writes it byte for byte; a hard-linked
# notes file, rewritten in place, stays whole. Skipped where no tmpfs can be mounted.
# Usage: full_disk_test.sh BUILD_DIR
set -uo pipefail

build="$(cd "${1:?usage: full_disk_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

# The message, more typing, space freed, F2 again.
disk="$E2E_SCRATCH/disk"
mkdir -p "$disk"
if ! mount -t tmpfs -o size=64k,mode=755 tmpfs "$disk" 2>/dev/null; then
  e2e_skip "cannot mount a small tmpfs here (needs root and mount rights)"
fi
trap 'umount "$disk" 2>/dev/null; e2e_cleanup' EXIT
printf 'first line\r\n' >"$disk/notes.qvn"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
e2e_start "cd '$disk' && '$program' /QV notes.qvn"
e2e_wait_for "first line" || e2e_fail "the notes did not appear"
e2e_send_text "abc"
e2e_send F2
# The message is longer than row 25, so it is shown in a box, broken at a blank.
e2e_wait_for "Error while writing output to" && e2e_wait_for "on device" &&
  e2e_pass "full disk: the message and its reason are shown" ||
  { e2e_fail "full disk: no message"; e2e_capture; }
e2e_check "full disk: the notes file is as it was" cmp -s "$disk/notes.qvn" <(printf 'first line\r\n')
e2e_check "full disk: no temporary file left" \
  test "$(ls -A "$disk" | sort | tr '\n' ' ')" == "filler notes.qvn "
e2e_send Escape
e2e_wait_gone "Error while writing output to" || e2e_fail "the message stayed after a key"
sleep 0.2  # an Esc followed at once by a letter would be an Alt key
e2e_send_text "xyz"
e2e_wait_for "abcxyzfirst line" || e2e_fail "typing did not go on"
rm -f "$disk/filler"
e2e_send F2
e2e_wait_for " Saved " && e2e_pass "space freed: saved" || { e2e_fail "no Saved"; e2e_capture; }
e2e_same_bytes "the file on disk byte for byte" <(printf 'abcxyzfirst line\r\n\x1a') "$disk/notes.qvn"
e2e_send F9
e2e_wait_exit >/dev/null

# The same on a hard-linked notes file, which is rewritten in place: there is no room
# for the copy of the old bytes, so the file stays whole.
printf 'old notes, longer than what is typed\r\n\x1a' >"$disk/notes.qvn"
ln "$disk/notes.qvn" "$disk/link.qvn"
dd if=/dev/zero of="$disk/filler" bs=4k 2>/dev/null
e2e_start "cd '$disk' && '$program' /QV notes.qvn"
e2e_wait_for "old notes" || e2e_fail "the hard-linked notes did not appear"
e2e_send C-y
e2e_send_text "new"
e2e_send F2
e2e_wait_for "Error while writing output to" || e2e_wait_for "Unable to create output file" ||
  { e2e_fail "hard link, full disk: no message"; e2e_capture; }
e2e_check "hard link, full disk: both names keep the old notes" \
  cmp -s "$disk/link.qvn" <(printf 'old notes, longer than what is typed\r\n\x1a')
e2e_check "hard link, full disk: no copy or temporary file left" \
  test "$(ls -A "$disk" | sort | tr '\n' ' ')" == "filler link.qvn notes.qvn "
e2e_send Escape F9
e2e_wait_exit >/dev/null
umount "$disk"

e2e_finish
