#!/usr/bin/env bash
# Installs what a fresh Debian machine lacks to build and test the programs.
set -euo pipefail
needed=()
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
# ncurses-term, foot-terminfo and screen: the terminal descriptions and the second terminal
# that the end-to-end matrix draws on.
for pkg in cmake g++ make pkg-config libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev tmux \
  ncurses-term foot-terminfo screen; do
  have_pkg "$pkg" || needed+=("$pkg")
done
# The end-to-end tests read the terminal's screen with small Python scripts.
command -v python3 >/dev/null || needed+=(python3)
if [ ${#needed[@]} -gt 0 ]; then
  echo "Installing: ${needed[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq "${needed[@]}"
fi
