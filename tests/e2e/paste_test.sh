#!/usr/bin/env bash
# Bracketed pastes in the real note editor in tmux (load-buffer, paste-buffer -p): the
# pasted text goes in as typed, its indentation kept as it is (auto-indent does not pile
# up), each line end (CR, LF or CR LF) one line break, a TAB a TAB in tab mode; a CR
# in a paste answers a prompt. The saved file is checked byte for byte.
# Usage: paste_test.sh BUILD_DIR
set -uo pipefail

build="$(cd "${1:?usage: paste_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

# paste_bytes PRINTF_FORMAT: the bytes as one bracketed paste, line ends unchanged (-r).
paste_bytes() {
  printf "$1" >"$E2E_SCRATCH/paste.txt"
  tmux -L "$E2E_SOCKET" load-buffer -b paste "$E2E_SCRATCH/paste.txt"
  tmux -L "$E2E_SOCKET" paste-buffer -p -r -d -b paste -t "$E2E_SESSION"
}

printf 'first line\r\nlast\r\n' >"$E2E_SCRATCH/notes.qvn"
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "first line" || e2e_fail "the text did not appear"

# Indented lines with every kind of line end, at the start of the text.
paste_bytes 'one\n  two\r\n    three\rfour '
e2e_wait_for "four first line" || e2e_fail "the paste did not show: $(e2e_capture)"
e2e_check "pasted indentation kept as it is" e2e_wait_for "    three" 1
# Tab mode on: a pasted TAB is a TAB character.
e2e_send C-o t
paste_bytes 'a\tb '
e2e_wait_for "four a  b first line" || e2e_fail "the TAB did not show: $(e2e_capture)"

# A CR in a paste answers the Find prompt as Enter does.
e2e_send C-q f
e2e_wait_for "Find:" || e2e_fail "no Find prompt"
paste_bytes 'last\r'
e2e_check "a pasted CR answers the prompt" e2e_wait_for "Options:" 3
e2e_send Enter
sleep 0.3
e2e_send F10
rc="$(e2e_wait_exit)"
[[ "$rc" == 0 ]] && e2e_pass "F10: exit code 0" || e2e_fail "F10: exit code $rc"

printf 'one\r\n  two\r\n    three\r\nfour a\tb first line\r\nlast\r\n\x1a' >"$E2E_SCRATCH/expected"
e2e_same_bytes "saved text byte for byte" "$E2E_SCRATCH/expected" "$E2E_SCRATCH/notes.qvn"

e2e_finish
