#!/usr/bin/env bash
# Saving in a real terminal: two jotters on one file (the second is told, and the first
# asks before it overwrites the other's save); the recovery copy's mode; and kill -9
# during saves, which leaves the old or the new file and, after the next save, no
# temporary file. The full disk has a test of its own (full_disk_test.sh), which needs a
# small tmpfs.
# Usage: saving_test.sh BUILD_DIR
set -uo pipefail

build="$(cd "${1:?usage: saving_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

# --- Two jotters on one file.
two="$E2E_SCRATCH/two"
mkdir -p "$two"
printf 'shared\r\n' >"$two/notes.qvn"
e2e_start "cd '$two' && '$program' /QV notes.qvn"
e2e_wait_for "shared" || e2e_fail "the first jotter did not start"
tmux -L "$E2E_SOCKET" new-session -d -s second -x 80 -y 25 "cd '$two' && '$program' /QV notes.qvn"
second() { tmux -L "$E2E_SOCKET" "$1" -t second "${@:2}"; }
for _ in $(seq 100); do
  second capture-pane -p | grep -qF "already open in another jotter" && break
  sleep 0.05
done
second capture-pane -p | grep -qF "already open in another jotter" &&
  e2e_pass "the second jotter is told" || { e2e_fail "no word of the first"; second capture-pane -p; }
second send-keys Escape
sleep 0.2  # an Esc followed at once by a letter would be an Alt key
second send-keys -l "B"
second send-keys F10
for _ in $(seq 100); do
  grep -q "^Bshared" "$two/notes.qvn" 2>/dev/null && break
  sleep 0.05
done
e2e_send_text "A"
e2e_send F10
e2e_wait_for "changed on disk since it was loaded. Overwrite (Y/N)?" &&
  e2e_pass "the first asks before it overwrites" || { e2e_fail "no question"; e2e_capture; }
e2e_send n
e2e_send F9
rc="$(e2e_wait_exit)"
[[ "$rc" == 0 ]] && e2e_pass "N keeps the other's save, F9 leaves" || e2e_fail "exit code $rc"
e2e_same_bytes "the second jotter's save stands" <(printf 'Bshared\r\n\x1a') "$two/notes.qvn"

# --- The recovery copy has the notes' mode without execute bits (0600 for notes not yet
# saved).
copies="$E2E_SCRATCH/copies"
mkdir -p "$copies"
printf 'private\r\n' >"$copies/notes.qvn"
chmod 600 "$copies/notes.qvn"
printf 'shared\r\n' >"$copies/exec.qvn"
chmod 755 "$copies/exec.qvn"
declare -A copy_mode=([notes.qvn]=600 [fresh.qvn]=600 [exec.qvn]=644)
for notes in notes.qvn fresh.qvn exec.qvn; do
  e2e_start "cd '$copies' && umask 022 && HOME='$copies' '$program' /QV $notes 2>/dev/null"
  e2e_wait_for "Line 1" || e2e_fail "$notes: did not start"
  e2e_send_text "x"
  e2e_wait_for "Col 2" || e2e_fail "$notes: typing did not show"
  kill -HUP "$(e2e_program_pid)"
  e2e_wait_exit >/dev/null
  mode="$(stat -c %a "$copies/$notes.save" 2>&1)"
  [[ "$mode" == "${copy_mode[$notes]}" ]] && e2e_pass "$notes: recovery copy mode $mode" ||
    e2e_fail "$notes: mode $mode, not ${copy_mode[$notes]}"
done

# --- kill -9 during saves, again and again: each round types and saves in a burst and is
# killed somewhere in it, which must leave the old file or a new one, never less. Every
# save puts one more x in front of the same text.
killed="$E2E_SCRATCH/killed"
mkdir -p "$killed"
{
  for _ in $(seq 1500); do printf 'forty bytes of notes in each of the line\r\n'; done
  printf '\x1a'
} >"$E2E_SCRATCH/base"
cp "$E2E_SCRATCH/base" "$killed/notes.qvn"
burst=()
for _ in $(seq 40); do burst+=(x F2); done

# kill_in_a_burst DIR: jotter on DIR/notes.qvn types and saves 40 times and is killed
# with -9 somewhere in the middle of that.
kill_in_a_burst() {
  e2e_start "cd '$1' && '$program' /QV notes.qvn"
  e2e_wait_for "Line 1" || e2e_fail "$1: did not start"
  e2e_send "${burst[@]}"
  sleep "0.0$((RANDOM % 6))"
  kill -9 "$(e2e_program_pid)" 2>/dev/null
  e2e_wait_exit >/dev/null
}

# whole FILE: some x's in front of the base text.
whole() {
  local xs
  xs="$(head -c 4096 "$1" | tr -c 'x' '\n' | head -1 | tr -d '\n' | wc -c)"
  tail -c "+$((xs + 1))" "$1" | cmp -s - "$E2E_SCRATCH/base"
}

torn=0 cut=0
for _ in $(seq 15); do
  kill_in_a_burst "$killed"
  ls -A "$killed" | grep -q '\.tmp$' && cut=$((cut + 1))
  whole "$killed/notes.qvn" || torn=$((torn + 1))
done
echo "($cut of 15 kills came in the middle of a save)"
[[ $torn -eq 0 ]] && e2e_pass "15 kills: the old file or a new one, every time" ||
  e2e_fail "$torn kills left a file that is neither"
e2e_start "cd '$killed' && '$program' /QV notes.qvn"
e2e_wait_for "Line 1" || e2e_fail "the last start failed"
e2e_send x F2
e2e_wait_for " Saved " || e2e_fail "the last save did not succeed"
e2e_send F9
e2e_wait_exit >/dev/null
left="$(ls -A "$killed")"
[[ "$left" == "notes.qvn" ]] && e2e_pass "after the next save no temporary file is left" ||
  e2e_fail "left beside the notes: $left"

# --- The same on a hard-linked notes file, rewritten in place: a kill may leave the
# notes half written, but then the copy of the old ones is there, and the next start
# says so.
inplace="$E2E_SCRATCH/inplace"
mkdir -p "$inplace"
cp "$E2E_SCRATCH/base" "$inplace/notes.qvn"
ln "$inplace/notes.qvn" "$inplace/link.qvn"
lost=0 copies=0
for _ in $(seq 10); do
  kill_in_a_burst "$inplace"
  copy="$inplace/notes.qvn.before-save"
  if [[ -f "$copy" ]]; then
    copies=$((copies + 1))
    whole "$copy" || lost=$((lost + 1))
    e2e_start "cd '$inplace' && '$program' /QV notes.qvn"
    e2e_wait_for "was cut short" || { e2e_fail "in place: the next start said nothing"; e2e_capture; }
    cp "$copy" "$inplace/notes.qvn" && rm -f "$copy"  # what the user does with it
  else
    whole "$inplace/notes.qvn" || lost=$((lost + 1))
  fi
done
echo "($copies of 10 kills left the copy of an in-place save)"
[[ $lost -eq 0 ]] && e2e_pass "in place, 10 kills: the notes or their copy whole, every time" ||
  e2e_fail "in place: $lost kills lost the notes"

e2e_finish
