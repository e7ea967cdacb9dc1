#!/usr/bin/env bash
# Builds into build/ (installing what is missing first): everything, or only the
# targets named (scripts/build.sh jotter calendar: the two programs, not the tests).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
[ $# -eq 0 ] || targets=(--target "$@")
cmake --build build -j"$(nproc)" "${targets[@]}"
