#!/bin/sh
# The tmux plugin: prefix + j opens the notes and prefix + J the calendar, each in a
# pop-up over the active pane (host/jotter-popup). The keys come from the options
# @jotter-key and @calendar-key when set. Plugin managers run this file; by hand:
#   run-shell /path/to/jotter.tmux
# It also lowers escape-time to 10 ms, so that Esc reaches the programs at once.

dir=$(cd "$(dirname "$0")" && pwd)
popup=""
# A source checkout, or an installation (share/jotter/jotter.tmux beside bin/).
for candidate in "$dir/host/jotter-popup" "$dir/../../bin/jotter-popup"; do
  [ -x "$candidate" ] && { popup="$(cd "$(dirname "$candidate")" && pwd)/jotter-popup"; break; }
done
[ -n "$popup" ] || popup=$(command -v jotter-popup) || {
  tmux display-message "jotter.tmux: jotter-popup not found"
  exit 0
}

option() {
  value=$(tmux show-option -gqv "$1")
  echo "${value:-$2}"
}

# The command as run-shell takes it: one shell word, with tmux's '#' doubled.
word=$(printf "'%s'" "$(printf '%s' "$popup" | sed "s/'/'\\\\''/g; s/#/##/g")")
target="-t '#{pane_id}' -c '#{client_name}'"
tmux bind-key "$(option @jotter-key j)" run-shell -b "$word $target"
tmux bind-key "$(option @calendar-key J)" run-shell -b "$word --calendar $target"

escape_time=$(tmux show-option -sv escape-time)
[ "${escape_time:-500}" -gt 10 ] 2>/dev/null && tmux set-option -s escape-time 10
exit 0
