#!/usr/bin/env bash
# Helpers for end-to-end tests in tmux: one detached 80 x 25 session on a socket of its
# own, keys in, the pane's text out, the program's exit code, and cleanup on exit.
#
#   source "$(dirname "$0")/lib.sh"
#   e2e_require_built "$program"      # fails the test when the program is missing
#   e2e_init                           # scratch dir, cleanup trap, UTF-8 locale
#   e2e_skip "reason"                  # reported by ctest as skipped, never as passed
#   e2e_start "'$program' /QV"         # a shell command line, run in the pane
#   e2e_wait_for "some text" || e2e_fail "no text"
#   e2e_send Left C-k F10              # tmux key names
#   e2e_send_text "typed text"         # literally
#   rc="$(e2e_wait_exit)"              # the command's exit code
#   e2e_finish                         # summary line, exit status
#
# E2E_SCRATCH is a fresh directory (removed at exit, with the tmux sockets, which live in
# it). E2E_TERM, when set, is the TERM
# the program sees (default: tmux-256color).

E2E_SOCKET=""
E2E_SESSION="e2e"
E2E_SCRATCH=""
E2E_PASSED=0
E2E_FAILED=0
E2E_RUN=0

# The exit code that ctest reports as a skipped test (SKIP_RETURN_CODE).
E2E_SKIP_CODE=77

# e2e_require_built PROGRAM: fails the test when PROGRAM is not built (the build makes
# every program, so a missing one is a fault, not a reason to skip).
e2e_require_built() {
  [[ -x "$1" ]] && return 0
  echo "FAIL: no program at $1"
  exit 1
}

# e2e_skip REASON: ends the test as skipped, saying why.
e2e_skip() {
  echo "SKIP: $1"
  exit "$E2E_SKIP_CODE"
}

e2e_init() {
  export LC_ALL=C.UTF-8
  E2E_SCRATCH="$(mktemp -d)"
  # tmux keeps its sockets below TMUX_TMPDIR; inside the scratch folder they go with it.
  export TMUX_TMPDIR="$E2E_SCRATCH"
  # The programs keep their resume state there too, never in the user's own.
  export XDG_STATE_HOME="$E2E_SCRATCH/state"
  unset QV_STATE
  trap e2e_cleanup EXIT
}

# e2e_unprivileged PROGRAM: prints a command line prefix that runs PROGRAM as the
# unprivileged user nobody when the test runs as root (as itself otherwise), for checks
# that need a user who may not write everywhere. The program is copied into the scratch
# folder, which nobody may enter, since the build tree may lie below a private home.
e2e_unprivileged() {
  if [[ "$(id -u)" -ne 0 ]]; then
    printf "'%s'" "$1"
    return
  fi
  mkdir -p "$E2E_SCRATCH/bin"
  cp "$1" "$E2E_SCRATCH/bin/"
  chmod 755 "$E2E_SCRATCH" "$E2E_SCRATCH/bin"
  printf "setpriv --reuid=nobody --regid=nogroup --clear-groups '%s'" "$E2E_SCRATCH/bin/$(basename "$1")"
}

e2e_cleanup() {
  [[ -n "$E2E_SOCKET" ]] && tmux -L "$E2E_SOCKET" kill-server 2>/dev/null
  [[ -n "$E2E_SCRATCH" ]] && rm -rf "$E2E_SCRATCH"
  return 0
}

# e2e_start COMMAND_LINE: runs it (with sh, in $E2E_SCRATCH) in a new 80 x 25 pane,
# ending any earlier one. Its exit code lands in $E2E_SCRATCH/rc.N; the pane stays
# open afterwards so that what the program left on the terminal can still be read.
e2e_start() {
  [[ -n "$E2E_SOCKET" ]] && tmux -L "$E2E_SOCKET" kill-server 2>/dev/null
  E2E_RUN=$((E2E_RUN + 1))
  E2E_SOCKET="qv-e2e-$$-$E2E_RUN-$RANDOM"
  local n="$E2E_RUN"
  printf '%s\n' "$1" >"$E2E_SCRATCH/cmd.$n"
  cat >"$E2E_SCRATCH/run.$n" <<SCRIPT
cd '$E2E_SCRATCH' || exit 1
TERM='${E2E_TERM:-tmux-256color}'
export TERM
sh ./cmd.$n
echo \$? > rc.$n.tmp && mv rc.$n.tmp rc.$n
exec sleep 3600
SCRIPT
  tmux -L "$E2E_SOCKET" -f /dev/null \
    new-session -d -s "$E2E_SESSION" -x 80 -y 25 "sh '$E2E_SCRATCH/run.$n'" \; \
    set-option -g status off \; \
    set-option -sg escape-time 10 >/dev/null
}

# e2e_send KEY...: tmux key names (Enter, Escape, C-k, M-x, F1, Left, ...).
e2e_send() { tmux -L "$E2E_SOCKET" send-keys -t "$E2E_SESSION" "$@"; }

# e2e_send_text TEXT: the characters of TEXT, literally.
e2e_send_text() { tmux -L "$E2E_SOCKET" send-keys -t "$E2E_SESSION" -l -- "$1"; }

# e2e_paste TEXT: a bracketed paste of TEXT (line ends become Enter).
e2e_paste() {
  tmux -L "$E2E_SOCKET" set-buffer -b e2e -- "$1"
  tmux -L "$E2E_SOCKET" paste-buffer -p -d -b e2e -t "$E2E_SESSION"
}

# e2e_capture [-e]: the pane's text (-e: with colour escapes).
e2e_capture() { tmux -L "$E2E_SOCKET" capture-pane -p "$@" -t "$E2E_SESSION"; }

# e2e_row N: row N (1-based) of the pane.
e2e_row() { e2e_capture | sed -n "${1}p"; }

# e2e_wait_for TEXT [SECONDS]: until the pane shows TEXT (default 5 s); 1 on timeout.
e2e_wait_for() {
  local text="$1" tries=$(( ${2:-5} * 20 ))
  for ((i = 0; i < tries; i++)); do
    e2e_capture | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  return 1
}

# e2e_wait_gone TEXT [SECONDS]: until the pane no longer shows TEXT.
e2e_wait_gone() {
  local text="$1" tries=$(( ${2:-5} * 20 ))
  for ((i = 0; i < tries; i++)); do
    e2e_capture | grep -qF -- "$text" || return 0
    sleep 0.05
  done
  return 1
}

# e2e_wait_exit [SECONDS]: prints the exit code of the started command once it ended
# (default 10 s); prints "timeout" and returns 1 when it did not end in time.
e2e_wait_exit() {
  local rc_file="$E2E_SCRATCH/rc.$E2E_RUN" tries=$(( ${1:-10} * 20 ))
  for ((i = 0; i < tries; i++)); do
    if [[ -f "$rc_file" ]]; then
      cat "$rc_file"
      return 0
    fi
    sleep 0.05
  done
  echo timeout
  return 1
}

# e2e_program_pid: the process id of the started command (the deepest process under
# the pane while it runs).
e2e_program_pid() {
  local pid child
  pid="$(tmux -L "$E2E_SOCKET" display-message -p -t "$E2E_SESSION" '#{pane_pid}')"
  while child="$(pgrep -P "$pid" | head -1)" && [[ -n "$child" ]]; do
    pid="$child"
  done
  echo "$pid"
}

# e2e_resize COLUMNS ROWS: the pane's new size.
e2e_resize() {
  tmux -L "$E2E_SOCKET" resize-window -t "$E2E_SESSION" -x "$1" -y "$2"
}

e2e_pass() { echo "ok: $*"; E2E_PASSED=$((E2E_PASSED + 1)); }
e2e_fail() { echo "FAIL: $*"; E2E_FAILED=$((E2E_FAILED + 1)); }

# e2e_check DESCRIPTION COMMAND...: passes when the command succeeds.
e2e_check() {
  local what="$1"
  shift
  if "$@"; then e2e_pass "$what"; else e2e_fail "$what"; fi
}

# e2e_same_bytes DESCRIPTION EXPECTED_FILE ACTUAL_FILE: passes when the files are equal
# byte for byte; a failure shows the start of the actual file.
e2e_same_bytes() {
  if cmp -s "$2" "$3"; then
    e2e_pass "$1"
  else
    e2e_fail "$1; the file differs:"
    od -c "$3" | head -20
  fi
}

# e2e_finish: the summary line; exits 1 when anything failed.
e2e_finish() {
  echo "$E2E_PASSED passed, $E2E_FAILED failed"
  [[ $E2E_FAILED -eq 0 ]]
  exit $?
}
