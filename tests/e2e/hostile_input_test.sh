#!/usr/bin/env bash
# Terminal input that is not typing, in the real note editor in tmux: title, clipboard
# and status strings (OSC to BEL or ST, DCS to ST) and a CSI sequence longer than any key
# type nothing, whether they come in one piece (paste-buffer -r) or key by key (send-keys
# -l); a bracketed paste whose end mark never comes ends after a second, and the keys
# after it are keys again (F10 saves and leaves). The saved file is checked byte for byte.
# Usage: hostile_input_test.sh BUILD_DIR
set -uo pipefail

build="$(cd "${1:?usage: hostile_input_test.sh BUILD_DIR}" && pwd)"
program="$build/jotter"
source "$(dirname "$0")/lib.sh"
e2e_require_built "$program"
e2e_init

# send_bytes PRINTF_FORMAT: the bytes in one piece, as the terminal would send them.
send_bytes() {
  printf "$1" >"$E2E_SCRATCH/bytes"
  tmux -L "$E2E_SOCKET" load-buffer -b raw "$E2E_SCRATCH/bytes"
  tmux -L "$E2E_SOCKET" paste-buffer -r -d -b raw -t "$E2E_SESSION"
}

printf 'first line\r\n' >"$E2E_SCRATCH/notes.qvn"
e2e_start "'$program' /QV notes.qvn"
e2e_wait_for "first line" || e2e_fail "the text did not appear"

long_csi="\033[$(printf '1;%.0s' $(seq 60))2m"
send_bytes "\033]0;title\007\033]52;c;aGVsbG8=\033\\\\\033P1\$r0m\033\\\\${long_csi}x"
e2e_check "strings in one piece type nothing" e2e_wait_for "│xfirst line" 3
e2e_send_text $'\e]2;another title\a\eP+q544e\e\\y'
e2e_check "strings key by key type nothing" e2e_wait_for "│xyfirst line" 3
e2e_check "no part of them shows" e2e_wait_gone "title" 1

# A paste whose end mark is lost: its text goes in, then F10 is a key again.
send_bytes '\033[200~abc'
sleep 1.5
e2e_send F10
rc="$(e2e_wait_exit)"
[[ "$rc" == 0 ]] && e2e_pass "after the unended paste F10 leaves" || e2e_fail "F10: exit code $rc"
e2e_same_bytes "saved text byte for byte" <(printf 'xyabcfirst line\r\n\x1a') "$E2E_SCRATCH/notes.qvn"

e2e_finish
