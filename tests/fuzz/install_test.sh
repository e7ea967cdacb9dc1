#!/usr/bin/env bash
# Installs the build into a temporary prefix (stripped, as the README says) and checks
# that both programs, the tmux pop-up host and the manual pages arrive, that the
# programs run (and give their usage line without the launch switch), that the installed
# plugin binds its keys to the installed programs and host, and that the pages render
# without a single warning.
# Usage: install_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: install_test.sh BUILD_DIR}" && pwd)"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

cmake --install "$build" --prefix "$prefix" --strip >/dev/null  # as the README says

for program in jotter calendar; do
  binary="$prefix/bin/$program"
  if [[ -x "$binary" ]]; then
    pass "$program installed in bin"
  else
    fail "$program missing from $prefix/bin"
    continue
  fi
  readelf -S "$binary" | grep -qE '\.(symtab|debug_info)' && fail "$program is not stripped" ||
    pass "$program is installed stripped"
  # Without /QV the installed program only says how to start it, with exit status 2.
  set +e
  output="$("$binary" </dev/null 2>&1)"
  status=$?
  set -e
  if [[ $status -eq 2 && "$output" == "$program: start it as \"$program /QV"* ]]; then
    pass "$program without the switch gives the usage line"
  else
    fail "$program without the switch: status $status, output '$output'"
  fi
done

# The pop-up host beside the programs, and the plugin that finds it from share/jotter.
if [[ -x "$prefix/bin/jotter-popup" && -x "$prefix/share/jotter/jotter.tmux" ]]; then
  pass "jotter-popup in bin, jotter.tmux in share/jotter"
  socket="install-check-$$"
  export TMUX_TMPDIR="$prefix"
  tmux -L "$socket" -f /dev/null new-session -d 'sleep 30'
  tmux -L "$socket" run-shell "$prefix/share/jotter/jotter.tmux"
  bindings="$(tmux -L "$socket" list-keys -T prefix)"
  tmux -L "$socket" kill-server
  grep -qF "'$prefix/bin/jotter-popup' --calendar" <<<"$bindings" &&
    pass "the installed plugin binds the installed host" ||
    fail "the installed plugin's bindings: $bindings"
  grep -qF "$prefix/bin/calendar\\\"" <<<"$bindings" && grep -qF "$prefix/bin/jotter\\\"" <<<"$bindings" &&
    pass "the installed plugin binds the installed programs" ||
    fail "the installed plugin's bindings: $bindings"
else
  fail "jotter-popup or jotter.tmux missing"
fi

export LC_ALL=C.UTF-8 MANWIDTH=80
for page in jotter calendar jotter-popup; do
  file="$prefix/share/man/man1/$page.1"
  if [[ ! -f "$file" ]]; then
    fail "$page.1 missing from share/man/man1"
    continue
  fi
  pass "$page.1 installed"
  warnings="$(groff -man -Tutf8 -ww -z "$file" 2>&1)"
  [[ -z "$warnings" ]] && pass "$page.1 renders without warnings" || fail "$page.1: $warnings"
  if command -v man >/dev/null; then
    rendered="$(man -l "$file" 2>&1 >/dev/null)"
    [[ -z "$rendered" ]] && pass "man -l $page.1 is silent" || fail "man -l $page.1: $rendered"
    man -l "$file" 2>/dev/null | grep -q "^NAME" && pass "man -l $page.1 shows the page" ||
      fail "man -l $page.1 shows no NAME section"
  fi
done

# The page of the editor lists every key of the host and of the command table.
jotter_page="$(man -l "$prefix/share/man/man1/jotter.1" 2>/dev/null || true)"
for key in F1 F2 F3 F5 F9 F10 F12 "^K D" "^K S" "^Q A" "^O T" "^K W" "^K R" "^K P" "^L" \
  "Alt-E" QV_PRINTER QV_SCREEN NO_COLOR --help --version "jotter.tmux" "escape-time"; do
  grep -qF -- "$key" <<<"$jotter_page" || fail "jotter(1) does not mention $key"
done

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all installation checks passed"
