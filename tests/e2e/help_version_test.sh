#!/usr/bin/env bash
# --help and --version of both programs: a short text on standard output, exit code 0;
# any other command line without the launch switch still writes nothing, also with a
# captured screen to show and on a terminal.
# Usage: help_version_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build="$(cd "${1:?usage: help_version_test.sh BUILD_DIR}" && pwd)"
for name in jotter calendar; do e2e_require_built "$build/$name"; done
e2e_init
printf 'captured screen\n' >"$E2E_SCRATCH/screen"

# run PROGRAM ARGS...: sets rc, out (standard output) and err (standard error).
run() {
  set +e
  "$@" >"$E2E_SCRATCH/out" 2>"$E2E_SCRATCH/err" </dev/null
  rc=$?
  set -e
  out="$(cat "$E2E_SCRATCH/out")"
  err="$(cat "$E2E_SCRATCH/err")"
}

for name in jotter calendar; do
  program="$build/$name"
  run "$program" --help
  if [[ $rc -eq 0 && "$out" == "Usage: $name /QV"* && "$out" == *"man $name"* && -z "$err" ]]; then
    e2e_pass "$name --help: usage on standard output, exit 0"
  else
    e2e_fail "$name --help: exit $rc, output '$out', errors '$err'"
  fi
  run "$program" --version
  if [[ $rc -eq 0 && "$out" =~ ^$name\ [0-9]+\.[0-9]+\.[0-9]+$ && -z "$err" ]]; then
    e2e_pass "$name --version: $out"
  else
    e2e_fail "$name --version: exit $rc, output '$out'"
  fi
  for args in "-h" "--HELP" "--helpx" "help" "x --help" "/QVX --version"; do
    # shellcheck disable=SC2086
    QV_SCREEN="$E2E_SCRATCH/screen" run "$program" $args
    if [[ $rc -eq 0 && -z "$out" && -z "$err" ]]; then
      e2e_pass "$name $args: exit 0, nothing written"
    else
      e2e_fail "$name $args: exit $rc, output '$out', errors '$err'"
    fi
  done

  # On a terminal, with a captured screen waiting: still not one byte (everything the
  # pane receives is recorded).
  e2e_start "sleep 0.5; printf 'before\n'; QV_SCREEN=screen '$program'; printf 'after\n'"
  tmux -L "$E2E_SOCKET" pipe-pane -t "$E2E_SESSION" "cat >'$E2E_SCRATCH/pane.$name'"
  rc="$(e2e_wait_exit)"
  if [[ "$rc" == 0 && "$(tr -d '\r' <"$E2E_SCRATCH/pane.$name")" == $'before\nafter' ]]; then
    e2e_pass "$name without the switch on a terminal: nothing shown"
  else
    e2e_fail "$name without the switch on a terminal: exit $rc"
    od -c "$E2E_SCRATCH/pane.$name" | head
  fi
done

e2e_finish
