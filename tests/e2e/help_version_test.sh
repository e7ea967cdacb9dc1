#!/usr/bin/env bash
# --help and --version of both programs: a short text on standard output, exit code 0;
# any other command line without the launch switch is a usage error: one line on standard
# error, exit code 2, no file, and on a terminal nothing but that line (the screen is
# never taken over, also with a captured screen to show).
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
  # Without the switch: one line on standard error naming the right form, exit 2, nothing
  # on standard output, no file made (the scratch folder is the working directory).
  if [[ $name == jotter ]]; then form="jotter /QV [file [x1 y1 x2 y2]]"; else form="calendar /QV"; fi
  usage_line="$name: start it as \"$form\"; $name --help says more"
  for args in "" "notes.txt" "notes.txt 1 2 3 4" "-h" "--HELP" "--helpx" "help" "x --help" \
    "/QVX --version" "QV" "/Q"; do
    rm -rf "$E2E_SCRATCH/cwd" && mkdir "$E2E_SCRATCH/cwd"
    cd "$E2E_SCRATCH/cwd"
    # shellcheck disable=SC2086
    QV_SCREEN="$E2E_SCRATCH/screen" run "$program" $args
    cd "$E2E_SCRATCH"
    if [[ $rc -eq 2 && -z "$out" && "$err" == "$usage_line" &&
      "$(wc -l <"$E2E_SCRATCH/err")" -eq 1 && -z "$(ls -A "$E2E_SCRATCH/cwd")" ]]; then
      e2e_pass "$name '$args': the usage line on standard error, exit 2, no file"
    else
      e2e_fail "$name '$args': exit $rc, output '$out', errors '$err', files '$(ls -A "$E2E_SCRATCH/cwd")'"
    fi
  done

  # On a terminal, with a captured screen waiting: the usage line and not one byte more
  # (everything the pane receives is recorded).
  e2e_start "sleep 0.5; printf 'before\n'; QV_SCREEN=screen '$program'; rc=\$?; printf 'after\n'; exit \$rc"
  tmux -L "$E2E_SOCKET" pipe-pane -t "$E2E_SESSION" "cat >'$E2E_SCRATCH/pane.$name'"
  rc="$(e2e_wait_exit)"
  if [[ "$rc" == 2 && "$(tr -d '\r' <"$E2E_SCRATCH/pane.$name")" == "before"$'\n'"$usage_line"$'\n'"after" ]]; then
    e2e_pass "$name without the switch on a terminal: only the usage line"
  else
    e2e_fail "$name without the switch on a terminal: exit $rc"
    od -c "$E2E_SCRATCH/pane.$name" | head
  fi
done

e2e_finish
