#!/usr/bin/env bash
# The screen is right on every terminal: the same short session of both programs in tmux
# under each terminal description the machine has (and with TERM unset, naming no
# description, or dumb), and once in GNU screen, each compared cell by cell with the
# same session drawn without any of the renderer's shortcuts (terminal_matrix.py).
# Usage: terminal_matrix_test.sh BUILD_DIR
set -uo pipefail
source "$(dirname "$0")/lib.sh"

build="$(cd "${1:?usage: terminal_matrix_test.sh BUILD_DIR}" && pwd)"
e2e_require_built "$build/jotter"
e2e_require_built "$build/calendar"
command -v tic >/dev/null && command -v infocmp >/dev/null ||
  e2e_skip "the terminfo compiler (tic, infocmp) is not installed"
e2e_init

python3 "$(dirname "$0")/terminal_matrix.py" "$build" "$E2E_SCRATCH"
