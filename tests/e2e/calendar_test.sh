#!/usr/bin/env bash
# The calendar in a real terminal (tmux): nothing at all without the launch switch,
# the grid where it belongs, paging by the arrows and their letters, and the shell's
# screen back after Esc with exit code 0.
# Usage: calendar_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: calendar_test.sh BUILD_DIR}" && pwd)"
program="$build/calendar"
[[ -x "$program" ]] || { echo "FAIL: no program at $program"; exit 1; }
export LC_ALL=C.UTF-8
scratch="$(mktemp -d)"
socket="qv-calendar-$$"
session="calendar"
failures=0

cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

pane() { tmux -L "$socket" capture-pane -p -t "$session"; }
send() { tmux -L "$socket" send-keys -t "$session" "$@"; }

# Waits up to 5 s until the pane shows the text.
wait_for() {
  local text="$1"
  for _ in $(seq 50); do
    pane | grep -qF -- "$text" && return 0
    sleep 0.1
  done
  return 1
}

# The title row of the grid: what stands between the borders of row 7, trimmed.
title() {
  pane | sed -n 7p | python3 -c 'import sys; print(sys.stdin.read()[26:53].strip())'
}

month_title() {  # month_title OFFSET: the title of today's month moved by OFFSET months
  LC_ALL=C date -d "$(date +%Y-%m-15) $1 months" '+%B - %-Y'
}

check_title() {  # check_title WHAT EXPECTED
  local got
  for _ in $(seq 30); do
    got="$(title)"
    [[ "$got" == "$2" ]] && { pass "$1: $got"; return; }
    sleep 0.1
  done
  fail "$1: title '$got', expected '$2'"
}

# --- Without the switch: exit code 0 and not one byte, on a pipe and on a terminal.
for args in "" "/Q" "QV"; do
  set +e
  # shellcheck disable=SC2086
  "$program" $args >"$scratch/out" 2>&1 </dev/null
  rc=$?
  set -e
  bytes=$(wc -c <"$scratch/out")
  if [[ $rc -eq 0 && $bytes -eq 0 ]]; then
    pass "no switch ('$args'): exit 0, no output"
  else
    fail "no switch ('$args'): exit $rc, $bytes bytes"
  fi
done

tmux -L "$socket" -f /dev/null new-session -d -s "$session" -x 80 -y 25 \
  "env PS1='$ ' bash --norc --noprofile"
tmux -L "$socket" set-option -t "$session" status off >/dev/null
send "cd '$scratch' && clear" Enter
wait_for '$' || fail "shell did not start"

send "'$program' > '$scratch/tty-out' 2>&1; echo \"no-switch rc=\$?\"" Enter
if wait_for "no-switch rc=0" && [[ $(wc -c <"$scratch/tty-out") -eq 0 ]]; then
  pass "no switch on a terminal: exit 0, no output"
else
  fail "no switch on a terminal: $(pane | grep no-switch || true), $(wc -c <"$scratch/tty-out") bytes"
fi

send "clear; echo shell-before-calendar" Enter
wait_for "shell-before-calendar" || fail "shell echo"
send "'$program' /qv; echo \"calendar rc=\$?\"" Enter

# --- The grid: columns 26 to 54, rows 6 to 21; the legend on row 22.
if wait_for "Sun Mon Tue Wed Thu Fri Sat"; then
  python3 - "$(pane)" <<'PY' && pass "grid at columns 26-54, rows 6-21" || fail "grid position"
import sys
# capture-pane drops trailing blanks, so the legend's last blank is not compared.
rows = sys.argv[1].split("\n")
box = [r[25:54] for r in rows[5:21]]
ok = (box[0] == "╔" + "═" * 27 + "╗"
      and box[2] == "║Sun Mon Tue Wed Thu Fri Sat║"
      and box[3] == "╟" + "───┬" * 6 + "───╢"
      and box[15] == "╚" + "═══╧" * 6 + "═══╝"
      and all(r[0] == "║" or r[0] == "╟" for r in box[1:15])
      and rows[21][25:54].rstrip() == " Months →← Years ↑↓ Esc-Quit"
      and rows[5][:25].strip() == "" and rows[5][54:].strip() == "")
if not ok:
    print("\n".join(rows))
sys.exit(0 if ok else 1)
PY
else
  fail "no grid appeared"; pane
fi
check_title "start" "$(month_title 0)"

# --- Paging.
send Left;  check_title "Left" "$(month_title -1)"
send Right; send Right; check_title "Right Right" "$(month_title 1)"
send Up;    check_title "Up" "$(month_title -11)"
send Down;  send Down; check_title "Down Down" "$(month_title 13)"
send K;     check_title "K" "$(month_title 12)"
send P;     check_title "P" "$(month_title 24)"
send H;     check_title "H" "$(month_title 12)"
send M;     check_title "M" "$(month_title 13)"
send Enter; check_title "Enter" "$(month_title 13)"

# --- Esc: the shell's screen comes back, exit code 0.
send Escape
if wait_for "calendar rc=0" && pane | grep -qF "shell-before-calendar" \
  && ! pane | grep -qF "Esc-Quit"; then
  pass "Esc restores the shell's screen, exit 0"
else
  fail "after Esc:"; pane
fi

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all calendar end-to-end checks passed"
