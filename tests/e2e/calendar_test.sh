#!/usr/bin/env bash
# The calendar in a real terminal (tmux): nothing at all without the launch switch,
# the grid where it belongs, paging by the arrows and their letters, and the screen
# it popped up over back after Esc with exit code 0.
# Usage: calendar_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build="$(cd "${1:?usage: calendar_test.sh BUILD_DIR}" && pwd)"
program="$build/calendar"
[[ -x "$program" ]] || { echo "FAIL: no program at $program"; exit 1; }
e2e_init

# The title row of the grid: what stands between the borders of row 7, trimmed.
title() { e2e_row 7 | python3 -c 'import sys; print(sys.stdin.read()[26:53].strip())'; }

# The title of today's month moved by OFFSET months.
month_title() { LC_ALL=C date -d "$(date +%Y-%m-15) $1 months" '+%B - %-Y'; }

check_title() {  # check_title WHAT EXPECTED
  local got=""
  for _ in $(seq 40); do
    got="$(title)"
    [[ "$got" == "$2" ]] && { e2e_pass "$1: $got"; return; }
    sleep 0.05
  done
  e2e_fail "$1: title '$got', expected '$2'"
}

# --- Without the switch: exit code 2, the form to start it with as one line on standard
# error and nothing on standard output, on a pipe and on a terminal.
usage='calendar: start it as "calendar /QV"; calendar --help says more'
for args in "" "/Q" "QV" "x /QV"; do
  set +e
  # shellcheck disable=SC2086
  "$program" $args >"$E2E_SCRATCH/out" 2>"$E2E_SCRATCH/err" </dev/null
  rc=$?
  set -e
  bytes=$(wc -c <"$E2E_SCRATCH/out")
  if [[ $rc -eq 2 && $bytes -eq 0 && "$(cat "$E2E_SCRATCH/err")" == "$usage" ]]; then
    e2e_pass "no switch ('$args'): exit 2, the usage line alone"
  else
    e2e_fail "no switch ('$args'): exit $rc, $bytes bytes, stderr: $(cat "$E2E_SCRATCH/err")"
  fi
done

e2e_start "printf 'before\n'; '$program'"
rc="$(e2e_wait_exit)"
if [[ "$rc" == 2 ]] && [[ "$(e2e_capture | sed -n 1,2p)" == "before"$'\n'"$usage" ]]; then
  e2e_pass "no switch on a terminal: exit 2, the usage line alone"
else
  e2e_fail "no switch on a terminal: exit $rc"; e2e_capture
fi

# --- With the switch: the grid at columns 26 to 54, rows 6 to 21, the legend on row 22.
e2e_start "printf 'screen-before-calendar\n'; '$program' /qv"
if e2e_wait_for "Sun Mon Tue Wed Thu Fri Sat"; then
  # capture-pane drops trailing blanks, so the legend's last blank is not compared.
  python3 - "$(e2e_capture)" <<'PY' && e2e_pass "grid at columns 26-54, rows 6-21" || e2e_fail "grid position"
import sys
rows = sys.argv[1].split("\n")
box = [r[25:54] for r in rows[5:21]]
ok = (box[0] == "╔" + "═" * 27 + "╗"
      and box[2] == "║Sun Mon Tue Wed Thu Fri Sat║"
      and box[3] == "╟" + "───┬" * 6 + "───╢"
      and box[15] == "╚" + "═══╧" * 6 + "═══╝"
      and all(r[0] in "║╟" and r[28] in "║╢" for r in box[1:15])
      and rows[21][25:54].rstrip() == " Months →← Years ↑↓ Esc-Quit"
      and all(r[:25].strip() == "" and r[54:].strip() == "" for r in rows[5:22]))
if not ok:
    print("\n".join(rows))
sys.exit(0 if ok else 1)
PY
else
  e2e_fail "no grid appeared"; e2e_capture
fi
check_title "start" "$(month_title 0)"

# --- Paging.
e2e_send Left;        check_title "Left" "$(month_title -1)"
e2e_send Right Right; check_title "Right Right" "$(month_title 1)"
e2e_send Up;          check_title "Up" "$(month_title -11)"
e2e_send Down Down;   check_title "Down Down" "$(month_title 13)"
e2e_send K;           check_title "K" "$(month_title 12)"
e2e_send P;           check_title "P" "$(month_title 24)"
e2e_send H;           check_title "H" "$(month_title 12)"
e2e_send M;           check_title "M" "$(month_title 13)"
e2e_send Enter k;     check_title "Enter k" "$(month_title 13)"

# --- Esc: the screen from before comes back, exit code 0.
e2e_send Escape
rc="$(e2e_wait_exit)"
if [[ "$rc" == 0 ]] && [[ "$(e2e_capture | sed -n 1p)" == "screen-before-calendar" ]] \
  && ! e2e_capture | grep -qF "Esc-Quit"; then
  e2e_pass "Esc restores the screen, exit 0"
else
  e2e_fail "after Esc: exit $rc"; e2e_capture
fi

e2e_finish
