#!/bin/sh
# The tmux plugin: prefix + j opens the notes and prefix + J the calendar, each in a
# pop-up over the active pane. The keys come from the options @jotter-key and
# @calendar-key when set. Plugin managers run this file; by hand:
#   run-shell /path/to/jotter.tmux
# It also lowers escape-time to 10 ms, so that Esc reaches the programs at once.
#
# Over a pane of at least 80 x 25 cells the key opens the pop-up itself, with no shell
# of its own: tmux captures the pane's screen into a file for the program (QV_SCREEN,
# removed once read) and places the pop-up on the pane's top-left cells. A smaller pane
# goes through host/jotter-popup, which centres the pop-up over the window. In a checkout whose
# programs are not built yet the build starts in the background, and the keys say so
# until it is done.

dir=$(cd "$(dirname "$0")" && pwd)
readonly width=80 height=25

option() {
  value=$(tmux show-option -gqv "$1")
  echo "${value:-$2}"
}

# shell_word WORD: WORD as one shell word.
shell_word() {
  printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"
}

# tmux_word WORD: WORD as one word of a tmux command that tmux parses later (if-shell's
# branches): double quotes, in which tmux would otherwise take \, " and $ itself.
tmux_word() {
  printf '"%s"' "$(printf '%s' "$1" | sed 's/[\\"$]/\\&/g')"
}

# format_text TEXT: TEXT for a command that expands formats (run-shell,
# display-message): tmux's '#' doubled.
format_text() {
  printf '%s' "$1" | sed 's/#/##/g'
}

# find_in NAME DIR...: the first DIR/NAME that can be run, as a full path.
find_in() {
  name=$1
  shift
  for folder in "$@"; do
    [ -x "$folder/$name" ] && { echo "$(cd "$folder" && pwd)/$name"; return 0; }
  done
  return 1
}

# find_program NAME: in the build tree of a checkout, beside an installation (this file
# in share/jotter, the programs in bin/), or on PATH when it is ours (another program
# may have the same name).
find_program() {
  find_in "$1" "$dir/build" "$dir/../../bin" && return 0
  found=$(command -v "$1") || return 1
  "$found" --version 2>/dev/null | grep -q "^$1 [0-9]" && echo "$found"
}

jotter_key=$(option @jotter-key j)
calendar_key=$(option @calendar-key J)

# say_on_keys MESSAGE: both keys show MESSAGE on the client.
say_on_keys() {
  for key in "$jotter_key" "$calendar_key"; do
    tmux bind-key "$key" display-message "$(format_text "$1")"
  done
}

# The program ($0) started in the pop-up with its arguments: when it cannot start (gone
# since this file ran, or not loadable), the capture it would have removed goes.
start_program='"$0" "$@" || { status=$?; rm -f "$QV_SCREEN"; exit $status; }'

# The notes file, worked out in the pop-up when it opens (the environment may change
# after this file ran): $JOTTER_NOTES, else the data home's notes.QVN, whose folder is
# made.
notes_script='n=${JOTTER_NOTES:-${XDG_DATA_HOME:-$HOME/.local/share}/jotter/notes.QVN};'
notes_script=$notes_script' [ -n "${JOTTER_NOTES:-}" ] || [ -d "${n%/*}" ] || mkdir -p "${n%/*}" 2>/dev/null;'
notes_script=$notes_script' set -- /QV "$n"; '$start_program

# The captures of the panes: beside the server's socket, in the folder tmux keeps for
# this user alone (a socket elsewhere, -S, may lie in a shared folder: then the keys go
# through jotter-popup). Each capture lives only until its program has read it.
socket=$(tmux display-message -p '#{socket_path}')
socket_folder=$(dirname "$socket")
private=false
[ -d "$socket_folder" ] && [ ! -L "$socket_folder" ] && [ -O "$socket_folder" ] &&
  [ "$(ls -ld "$socket_folder" | cut -c1-10)" = drwx------ ] && private=true

# bind_popup KEY NAME POPUP_ARGUMENTS JOTTER_POPUP_OPTIONS: KEY opens the pop-up over a
# pane that is large enough, with the pane's screen captured by tmux itself (no shell
# and no process before the pop-up opens), and jotter-popup with its options over a
# smaller one.
bind_popup() {
  centred="run-shell -b $(tmux_word "$(format_text "$(shell_word "$popup")")$4 -t '#{pane_id}' -c '#{client_name}'")"
  if ! $private; then
    tmux bind-key "$1" "$centred"
    return
  fi
  screen="$socket-jotter-$2"
  buffer="jotter-$2"
  fits="#{&&:#{e|>=:#{pane_width},$width},#{e|>=:#{pane_height},$height}}"
  over_pane="capture-pane -b $buffer -e -S 0 -E $((height - 1)) ;"
  over_pane="$over_pane save-buffer -b $buffer $(tmux_word "$(format_text "$screen")") ;"
  over_pane="$over_pane delete-buffer -b $buffer ;"
  over_pane="$over_pane display-popup -E -B -w $width -h $height -x \"#{popup_pane_left}\""
  over_pane="$over_pane -y \"#{popup_pane_top}\" -d \"#{pane_current_path}\""
  over_pane="$over_pane -e $(tmux_word "QV_SCREEN=$screen") -e QV_SCREEN_REMOVE=1 $3"
  tmux bind-key "$1" if-shell -F "$fits" "$over_pane" "$centred"
}

jotter=$(find_program jotter)
calendar=$(find_program calendar)
popup=$(find_in jotter-popup "$dir/host" "$dir/../../bin" || command -v jotter-popup)
if [ -n "$jotter" ] && [ -n "$calendar" ] && [ -n "$popup" ]; then
  bind_popup "$jotter_key" notes "sh -c $(tmux_word "$notes_script") $(tmux_word "$jotter")" ""
  bind_popup "$calendar_key" calendar "sh -c $(tmux_word "$start_program") $(tmux_word "$calendar") /QV" " --calendar"
elif [ -x "$dir/scripts/build.sh" ]; then
  # A checkout that is not built yet: build it in the background (once, however often
  # this file runs meanwhile), then run this file again to bind the keys to the programs.
  mkdir -p "$dir/build"
  log="$dir/build/plugin-build.log"
  building="$dir/build/plugin-build.pid"
  say_on_keys "jotter: still building the programs (see $log)"
  if ! { [ -f "$building" ] && kill -0 "$(cat "$building")" 2>/dev/null; }; then
    tmux display-message "$(format_text "jotter: building the programs in the background (a minute or two; see $log)")"
    (
      if "$dir/scripts/build.sh" jotter calendar; then
        "$dir/jotter.tmux"
        tmux display-message "jotter: built; prefix + $jotter_key opens the notes"
      else
        say_on_keys "jotter: the build failed (see $log)"
        tmux display-message "$(format_text "jotter: the build failed (see $log)")"
      fi
      rm -f "$building"
    ) </dev/null >"$log" 2>&1 &
    echo $! >"$building"
  fi
else
  say_on_keys "jotter.tmux: jotter, calendar or jotter-popup not found (build or install them)"
  tmux display-message "jotter.tmux: jotter, calendar or jotter-popup not found"
fi

escape_time=$(tmux show-option -sv escape-time)
[ "${escape_time:-500}" -gt 10 ] 2>/dev/null && tmux set-option -s escape-time 10
exit 0
