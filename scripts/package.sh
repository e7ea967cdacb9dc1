#!/usr/bin/env bash
# Builds the programs and makes the Debian package of them (with jotter-popup, the tmux
# plugin and the manual pages): build/jotter_<version>_<arch>.deb, for
#   sudo apt install ./build/jotter_<version>_<arch>.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
cd build
cpack -G DEB
