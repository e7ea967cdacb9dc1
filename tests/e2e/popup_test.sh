#!/usr/bin/env bash
# The pop-up host in a real tmux: a tmux server of its own with a pane showing known text
# and colours, the plugin jotter.tmux loaded into it, and its client running in the test's
# pane, so the test reads what the client shows, pop-ups included. The key binding opens
# jotter over the pane (by tmux alone over a large pane, through jotter-popup with
# --here and over a small pane): the pane's text (in the nearest PC colours) around the
# window at the same cells, F10 saves in the chosen notes file, no capture is left; the
# same for the calendar, with today marked only in today's month.
# Usage: popup_test.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/lib.sh"

build="$(cd "${1:?usage: popup_test.sh BUILD_DIR}" && pwd)"
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
for name in jotter calendar; do e2e_require_built "$build/$name"; done
e2e_init

# A checkout of the plugin whose build tree is the one under test, in a folder whose
# name holds what tmux would read as formats (#S, #{...}): the plugin's key bindings must
# double each '#' where tmux expands formats (and only there) for the pop-up to start.
plugin="$E2E_SCRATCH/plugin#S#{pane_id}"
mkdir -p "$plugin/host" "$E2E_SCRATCH/tmp" "$E2E_SCRATCH/home" "$E2E_SCRATCH/work"
cp "$source_dir/jotter.tmux" "$plugin/"
cp "$source_dir/host/jotter-popup" "$plugin/host/"
ln -s "$build" "$plugin/build"

inner="qv-popup-inner-$$"
# The inner server is gone (its socket removed) before the scratch folder goes.
inner_cleanup() {
  tmux -L "$inner" kill-server 2>/dev/null
  for _ in $(seq 40); do
    [[ -S "$TMUX_TMPDIR/tmux-$(id -u)/$inner" ]] || break
    sleep 0.05
  done
  e2e_cleanup
}
trap inner_cleanup EXIT
itmux() { tmux -L "$inner" "$@"; }

# The pane: 30 numbered rows, each with a word in basic colours, one in a 256-colour
# green, one in an RGB yellow, code page characters and one the code page lacks.
cat >"$E2E_SCRATCH/show.sh" <<'EOF'
printf '\033[H\033[2J'
i=1
while [ $i -le 30 ]; do
  printf 'row %02d \033[31;44mred-on-blue\033[0m \033[38;5;46mgreen256\033[0m ' $i
  printf '\033[38;2;255;255;0myellowrgb\033[0m \342\225\224\342\225\220\303\251\342\202\254 '
  printf 'abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ\n'
  i=$((i + 1))
done
printf 'end'
exec sleep 3600
EOF
# Window 110 x 31 over a status line: a 20-column pane on the left, so the pane under
# test starts at column 22 of the screen.
itmux -f /dev/null new-session -d -s in -x 110 -y 31 -c "$E2E_SCRATCH/work" 'sleep 3600' \; \
  set-option -g status on \; set-option -g default-terminal tmux-256color \; \
  set-environment -g TMPDIR "$E2E_SCRATCH/tmp" \; set-environment -g HOME "$E2E_SCRATCH/home" \; \
  set-environment -gu XDG_DATA_HOME \; set-environment -gu JOTTER_NOTES
itmux split-window -h -t in -l 89 -c "$E2E_SCRATCH/work" "sh '$E2E_SCRATCH/show.sh'"
itmux run-shell "${plugin//#/##}/jotter.tmux"
e2e_start "TMUX= tmux -L '$inner' attach -t in"
e2e_resize 110 32
e2e_wait_for "row 25 red-on-blue" || e2e_fail "the pane does not show its text"

e2e_check "the plugin sets escape-time to 10 ms" test "$(itmux show-option -sv escape-time)" = 10
itmux set-option -s escape-time 0
itmux run-shell "${plugin//#/##}/jotter.tmux"
e2e_check "a lower escape-time is kept" test "$(itmux show-option -sv escape-time)" = 0

# screen.py: reads what the client shows (with colours). "check KEEP..." compares it with
# the pane's own text: inside the pop-up (columns 22 to 101, rows 1 to 25 of the client)
# every cell but those of the KEEP rectangles ("left,top,right,bottom", 1-based in the
# pop-up: the program's own cells) shows the pane's character, and the coloured words
# show the PC's nearest colours. "blinking" prints the runs of blinking cells.
cat >"$E2E_SCRATCH/screen.py" <<'PY'
import re, sys

def cells(line):
    """The cells of a captured line: (character, foreground, background, blink)."""
    out, fg, bg, blink = [], "-", "-", False
    for part in re.split(r"(\x1b\[[0-9;:]*m)", line):
        if not part.startswith("\x1b["):
            out += [(ch, fg, bg, blink) for ch in part]
            continue
        codes = [int(c or 0) for c in re.split("[;:]", part[2:-1])]
        i = 0
        while i < len(codes):
            c = codes[i]
            if c == 0: fg, bg, blink = "-", "-", False
            elif c == 5: blink = True
            elif c == 25: blink = False
            elif 30 <= c <= 37 or 90 <= c <= 97: fg = str(c)
            elif c == 39: fg = "-"
            elif 40 <= c <= 47 or 100 <= c <= 107: bg = str(c)
            elif c == 49: bg = "-"
            elif c in (38, 48):
                n = 2 if codes[i + 1] == 5 else 4
                value = "x" + ",".join(map(str, codes[i + 1:i + 1 + n]))
                if c == 38: fg = value
                else: bg = value
                i += n
            i += 1
    return out

client = [cells(l) for l in open(sys.argv[2], encoding="utf-8").read().split("\n")]
if sys.argv[1] == "blinking":
    runs = []
    for row in client:
        text = "".join(c[0] if c[3] else "\n" for c in row)
        runs += [run.strip() for run in text.split("\n") if run.strip()]
    print(" ".join(runs))
    sys.exit(0)

pane = open(sys.argv[3], encoding="utf-8").read().split("\n")
keep = [tuple(map(int, k.split(","))) for k in sys.argv[4:]]
kept = lambda column, row: any(l <= column <= r and t <= row <= b for l, t, r, b in keep)
faults = []
for row in range(1, 26):
    screen_row = client[row - 1]
    pane_row = pane[row - 1].ljust(89)
    for column in range(1, 81):
        if kept(column, row): continue
        at = 21 + column - 1
        got = screen_row[at][0] if at < len(screen_row) else " "
        if got != pane_row[column - 1]:
            faults.append(f"row {row} column {column}: {got!r}, the pane has {pane_row[column - 1]!r}")
    text = "".join(c[0] for c in screen_row)
    # 256-colour 46 is pure green, nearer the PC's green than its light green.
    for word, want in (("red-on-blue", ("31", "44")), ("green256", ("32", "40")),
                       ("yellowrgb", ("93", "40"))):
        at = text.find(word, 21)
        if 0 <= at < 101 - len(word) and not kept(at - 20, row) and screen_row[at][1:3] != want:
            faults.append(f"row {row}: {word} in {screen_row[at][1:3]}, wants {want}")
if faults:
    print("\n".join(faults[:8]))
    print(open(sys.argv[2], encoding="utf-8").read())
sys.exit(1 if faults else 0)
PY

# check_screen WHAT KEEP...: passes when screen.py check finds the pane around KEEP.
check_screen() {
  local what="$1"
  shift
  e2e_capture -e >"$E2E_SCRATCH/client"
  itmux capture-pane -p -t in:0.1 >"$E2E_SCRATCH/pane"
  if python3 "$E2E_SCRATCH/screen.py" check "$E2E_SCRATCH/client" "$E2E_SCRATCH/pane" "$@"; then
    e2e_pass "$what"
  else
    e2e_fail "$what"
  fi
}

# blinking: the blinking runs of text that the client shows.
blinking() {
  e2e_capture -e >"$E2E_SCRATCH/client"
  python3 "$E2E_SCRATCH/screen.py" blinking "$E2E_SCRATCH/client"
}

# popup_notes WHAT BINDING_KEY NOTES_FILE: opens jotter with the key, types a line, F10;
# the notes file holds it, the capture file is gone.
popup_notes() {
  e2e_send C-b "$2"
  if ! e2e_wait_for "QV-Jotter"; then
    e2e_fail "$1: no jotter pop-up"
    e2e_capture
    return
  fi
  check_screen "$1: the pane's text and colours around the window" 9,5,71,17 1,25,80,25
  e2e_send_text "noted $2"
  e2e_send F10
  e2e_wait_gone "QV-Jotter" || e2e_fail "$1: F10 does not close the pop-up"
  printf 'noted %s\032' "$2" >"$E2E_SCRATCH/expected"
  e2e_same_bytes "$1: F10 saves in $(basename "$(dirname "$3")")/$(basename "$3")" \
    "$E2E_SCRATCH/expected" "$3"
  sleep 0.2
  e2e_check "$1: the capture file is removed" \
    test -z "$(ls -A "$E2E_SCRATCH/tmp")$(find "$TMUX_TMPDIR" -name '*-jotter-*')"
  rm -f "$3"
}

# --- jotter: the default notes file, $JOTTER_NOTES, and --here on a binding of its own.
popup_notes "default notes" j "$E2E_SCRATCH/home/.local/share/jotter/notes.QVN"
mkdir "$E2E_SCRATCH/my notes"
itmux set-environment -g JOTTER_NOTES "$E2E_SCRATCH/my notes/it's #1.QVN"
popup_notes "JOTTER_NOTES" j "$E2E_SCRATCH/my notes/it's #1.QVN"
itmux bind-key h run-shell -b "'${plugin//#/##}/host/jotter-popup' --here -t '#{pane_id}' -c '#{client_name}'"
popup_notes "--here" h "$E2E_SCRATCH/work/notes.QVN"

# --- A fatal start inside the pop-up (notes in a directory that does not exist): the
# message stays readable until a key, the key closes the pop-up, and tmux puts no exit
# code over the pane.
itmux set-environment -g JOTTER_NOTES "$E2E_SCRATCH/no such dir/notes.QVN"
e2e_send C-b j
if e2e_wait_for "Illegal file name"; then
  sleep 1.5
  e2e_check "fatal: the message stays in the pop-up" e2e_wait_for "Illegal file name" 1
  e2e_send Enter
  e2e_check "fatal: a key closes the pop-up" e2e_wait_gone "Illegal file name"
  sleep 0.3
  e2e_check "fatal: tmux shows no exit code over the pane" test -z "$(e2e_capture | grep returned)"
else
  e2e_fail "fatal: no message in the pop-up"
  e2e_capture
fi
itmux set-environment -gu JOTTER_NOTES

# --- A pane smaller than 80 x 25: the pop-up is centred over the 110 x 31 window, at
# column 16 and row 4 of the screen, so the frame's corners stand at (24, 8) and (86, 20).
itmux split-window -v -t in:0.1 -l 8 "sh '$E2E_SCRATCH/show.sh'"
e2e_send C-b j
if e2e_wait_for "QV-Jotter"; then
  corners="$(e2e_capture | python3 -c 'import sys; r = sys.stdin.read().split("\n"); print(r[7][23] + r[7][85] + r[19][23] + r[19][85])')"
  e2e_check "small pane: the pop-up is centred over the window ($corners)" test "$corners" = "┌┐└┘"
  e2e_send F9
  e2e_wait_gone "QV-Jotter" || e2e_fail "small pane: F9 does not close the pop-up"
else
  e2e_fail "small pane: no jotter pop-up"
fi
itmux kill-pane -t in:0.2

# --- The calendar, on keys from the options; today blinks only in today's month.
itmux set-option -g @calendar-key k
itmux run-shell "${plugin//#/##}/jotter.tmux"
e2e_send C-b k
if e2e_wait_for "Esc-Quit"; then
  check_screen "calendar: the pane's text and colours around the grid" 26,6,54,22
  today="$(blinking)"
  [[ "$today" == "$(date +%-d)" ]] && e2e_pass "calendar: today ($today) blinks in its month" ||
    e2e_fail "calendar: blinking in today's month: '$today'"
  e2e_send Left
  e2e_wait_for "$(LC_ALL=C date -d "$(date +%Y-%m-15) -1 months" '+%B - %-Y')" ||
    e2e_fail "calendar: Left shows no other month"
  [[ -z "$(blinking)" ]] && e2e_pass "calendar: no day blinks in another month" ||
    e2e_fail "calendar: blinking in another month: '$(blinking)'"
  e2e_send Escape
  e2e_wait_gone "Esc-Quit" && e2e_pass "calendar: Esc closes the pop-up" ||
    e2e_fail "calendar: Esc leaves the pop-up open"
else
  e2e_fail "calendar: no pop-up on the key from @calendar-key"
  e2e_capture
fi

# --- A checkout whose programs are not built yet (as a plugin manager leaves it): the
# plugin starts scripts/build.sh (here a stand-in that records each run and builds when
# the test lets it) in the background once, says so on the client, and the keys say
# "still building" until it is done; then they open the pop-up.
fresh="$E2E_SCRATCH/fresh"
mkdir -p "$fresh/host" "$fresh/scripts"
cp "$source_dir/jotter.tmux" "$fresh/"
cp "$source_dir/host/jotter-popup" "$fresh/host/"
mkfifo "$E2E_SCRATCH/build-may-end"
cat >"$fresh/scripts/build.sh" <<EOF
#!/bin/sh
echo ran >>"$E2E_SCRATCH/build-runs"
timeout 30 sh -c 'read -r _ <"\$0"' "$E2E_SCRATCH/build-may-end"  # bounded, should the test fail
mkdir -p "$fresh/build"
ln -s "$build/jotter" "$build/calendar" "$fresh/build/"
EOF
chmod +x "$fresh/scripts/build.sh"
itmux set-option -g display-time 10000
itmux set-option -gu @calendar-key
itmux run-shell "$fresh/jotter.tmux"
e2e_check "unbuilt: the client is told the build started" e2e_wait_for "building the programs in the background"
itmux run-shell "$fresh/jotter.tmux"
e2e_send C-b j
e2e_check "unbuilt: the key says it is still building" e2e_wait_for "jotter: still building"
e2e_check "unbuilt: one build, however often the plugin runs" test "$(cat "$E2E_SCRATCH/build-runs")" = ran
echo >"$E2E_SCRATCH/build-may-end"
e2e_check "unbuilt: the client is told when the build is done" e2e_wait_for "jotter: built"
e2e_send C-b j
if e2e_wait_for "QV-Jotter"; then
  e2e_pass "unbuilt: after the build the key opens the notes"
  e2e_send F9
  e2e_wait_gone "QV-Jotter" || e2e_fail "unbuilt: F9 does not close the pop-up"
else
  e2e_fail "unbuilt: no pop-up after the build"
  e2e_capture
fi

# --- Programs that went away after the plugin bound the keys (a build tree removed, an
# uninstall): the pop-up closes and the pane's capture does not stay behind.
rm "$fresh/build/jotter" "$fresh/build/calendar"
for key in j J; do
  e2e_send C-b "$key"
  sleep 1
  e2e_check "program gone ($key): no capture is left" \
    test -z "$(find "$TMUX_TMPDIR" -name '*-jotter-*')"
  find "$TMUX_TMPDIR" -name '*-jotter-*' -delete
done

e2e_finish
