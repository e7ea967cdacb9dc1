#!/usr/bin/env bash
# The terminal goes away while the notes are modified: SIGHUP, SIGTERM and SIGQUIT
# each leave a recovery copy beside the notes file, byte for byte what a save would
# write (the line being edited included), a numbered one when that name is taken, one
# in $HOME when the directory is read-only, a name shortened to the limit of a name, and
# one line on standard error naming it; also when the terminal itself closes. Unmodified notes leave nothing and say nothing.
# Usage: hangup_test.sh BUILD_DIR
set -uo pipefail

build="$(cd "${1:?usage: hangup_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

notes_text=$'first line\r\nsecond line\r\n'

# start_editing DIR: jotter on DIR/notes.qvn with standard error in DIR/err.txt, once
# its text shows; with nothing remembered, so the cursor starts at the top.
start_editing() {
  rm -rf "$XDG_STATE_HOME"
  e2e_start "cd '$1' && HOME='$E2E_SCRATCH/home' '$program' /QV notes.qvn 2> err.txt"
  e2e_wait_for "first line" || e2e_fail "the text did not appear in $1"
}

# type_unstored: a changed first line that stays in the line being edited.
type_unstored() {
  e2e_send_text "new "
  e2e_wait_for "new first line" || e2e_fail "the typing did not show"
}

# hang_up SIGNAL: sends it and waits for the end; checks exit code 1.
hang_up() {
  kill "-$1" "$(e2e_program_pid)"
  local rc
  rc="$(e2e_wait_exit)"
  [[ "$rc" == 1 ]] && e2e_pass "$1: exit code 1" || e2e_fail "$1: exit code $rc"
}

# check_copy FILE WHAT: FILE holds the typed text as a save writes it.
check_copy() {
  if [[ -f "$1" ]] && cmp -s "$1" <(printf 'new first line\r\nsecond line\r\n\x1a'); then
    e2e_pass "$2: recovery copy byte for byte"
  else
    e2e_fail "$2: recovery copy $(od -c "$1" 2>&1 | head -3)"
  fi
}

# check_err DIR LINE WHAT: standard error holds exactly LINE (empty: nothing).
check_err() {
  if [[ "$(cat "$1/err.txt")" == "$2" ]]; then
    e2e_pass "$3: standard error"
  else
    e2e_fail "$3: standard error was '$(cat "$1/err.txt")'"
  fi
}

mkdir -p "$E2E_SCRATCH/home" "$E2E_SCRATCH/work"
work="$E2E_SCRATCH/work"
printf '%s' "$notes_text" >"$work/notes.qvn"

# --- SIGHUP with the change still in the line buffer.
start_editing "$work"
type_unstored
hang_up HUP
check_copy "$work/notes.qvn.save" "SIGHUP"
check_err "$work" "jotter: unsaved notes written to $work/notes.qvn.save" "SIGHUP"
cmp -s "$work/notes.qvn" <(printf '%s' "$notes_text") && e2e_pass "notes file untouched" ||
  e2e_fail "notes file changed"

# --- SIGHUP with a name of 250 characters (254 with .QVN): the copy's name is shortened
# to the limit of 255 bytes, its .save ending kept, and the copy is whole.
long_dir="$E2E_SCRATCH/long"
long_name="$(printf 'n%.0s' $(seq 250))"
mkdir -p "$long_dir"
printf '%s' "$notes_text" >"$long_dir/$long_name.QVN"
rm -rf "$XDG_STATE_HOME"
e2e_start "cd '$long_dir' && '$program' /QV $long_name 2> err.txt"
e2e_wait_for "first line" || e2e_fail "the text did not appear in $long_dir"
type_unstored
hang_up HUP
check_copy "$long_dir/$long_name.save" "SIGHUP, a 250-character name"
check_err "$long_dir" "jotter: unsaved notes written to $long_dir/$long_name.save" \
  "SIGHUP, a 250-character name"

# --- SIGTERM: the name is taken, so the copy is numbered.
start_editing "$work"
type_unstored
hang_up TERM
check_copy "$work/notes.qvn.save.1" "SIGTERM"
check_err "$work" "jotter: unsaved notes written to $work/notes.qvn.save.1" "SIGTERM"
check_copy "$work/notes.qvn.save" "the first copy kept"

# --- SIGQUIT in a read-only directory: the copy goes to $HOME. Run as a user who may not
# write the directory (nobody, when the test runs as root).
readonly_dir="$E2E_SCRATCH/readonly"
readonly_home="$E2E_SCRATCH/home-unprivileged"
mkdir -p "$readonly_dir" "$readonly_home"
printf '%s' "$notes_text" >"$readonly_dir/notes.qvn"
runner="$(e2e_unprivileged "$program")"
[[ "$(id -u)" -eq 0 ]] && chown nobody "$readonly_home" "$readonly_dir/notes.qvn"
chmod 555 "$readonly_dir"
e2e_start "cd '$readonly_dir' && HOME='$readonly_home' $runner /QV notes.qvn 2> '$E2E_SCRATCH/err.txt'"
e2e_wait_for "first line" || e2e_fail "the text did not appear"
type_unstored
hang_up QUIT
check_copy "$readonly_home/notes.qvn.save" "SIGQUIT, read-only directory"
[[ -e "$readonly_dir/notes.qvn.save" ]] && e2e_fail "a copy was written into the read-only directory"
chmod 755 "$readonly_dir"

# --- A modified text whose line was stored (the cursor left the line), in a fresh
# directory: the copy holds the stored text too.
fresh="$E2E_SCRATCH/fresh"
mkdir -p "$fresh"
printf '%s' "$notes_text" >"$fresh/notes.qvn"
start_editing "$fresh"
type_unstored
e2e_send Down
e2e_wait_for "Line 2" || e2e_fail "the cursor did not move down"
hang_up QUIT
check_copy "$fresh/notes.qvn.save" "SIGQUIT after the line was stored"

# --- The terminal itself goes away (its server ends): the copy is still written.
closed="$E2E_SCRATCH/closed"
mkdir -p "$closed"
printf '%s' "$notes_text" >"$closed/notes.qvn"
start_editing "$closed"
type_unstored
tmux -L "$E2E_SOCKET" kill-server
E2E_SOCKET=""
for _ in $(seq 150); do
  [[ -f "$closed/notes.qvn.save" ]] && grep -q . "$closed/err.txt" 2>/dev/null && break
  sleep 0.1
done
check_copy "$closed/notes.qvn.save" "closed terminal"
check_err "$closed" "jotter: unsaved notes written to $closed/notes.qvn.save" "closed terminal"

# --- Unmodified: no copy, nothing on standard error.
quiet="$E2E_SCRATCH/quiet"
mkdir -p "$quiet"
printf '%s' "$notes_text" >"$quiet/notes.qvn"
start_editing "$quiet"
hang_up HUP
if ls "$quiet" | grep -q save; then e2e_fail "unmodified: a copy was written"; else
  e2e_pass "unmodified: no copy"
fi
check_err "$quiet" "" "unmodified"

e2e_finish
