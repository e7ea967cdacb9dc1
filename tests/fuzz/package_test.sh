#!/usr/bin/env bash
# Makes the Debian package of the build (as scripts/package.sh does) into a scratch
# folder and checks it as a user's apt would get it: its metadata, that it holds the
# programs (stripped), jotter-popup, the tmux plugin and the manual pages (compressed, as
# Debian's policy asks) and nothing else, and that the unpacked programs run.
# Usage: package_test.sh BUILD_DIR
set -euo pipefail

build="$(cd "${1:?usage: package_test.sh BUILD_DIR}" && pwd)"
for tool in cpack dpkg-deb readelf; do
  command -v "$tool" >/dev/null || { echo "SKIP: no $tool"; exit 77; }
done
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; echo "FAIL: cpack"; exit 1; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$scratch/out/jotter_${version}_$(dpkg --print-architecture).deb"
[[ -f "$deb" ]] || { ls "$scratch/out"; echo "FAIL: no $deb"; exit 1; }
pass "package $(basename "$deb")"

# field NAME: the value of a control field.
info="$(dpkg-deb -I "$deb")"
field() { sed -n "s/^ $1: //p" <<<"$info"; }
[[ "$(field Package)" == jotter && "$(field Version)" == "$version" &&
  "$(field Architecture)" == "$(dpkg --print-architecture)" ]] &&
  pass "metadata: jotter $version $(field Architecture)" || fail "metadata: $info"
[[ "$(field Depends)" == *libc6* && "$(field Depends)" == *libtinfo6* ]] &&
  pass "depends on $(field Depends)" || fail "Depends: '$(field Depends)'"
# Debian's form of the field: a name and an e-mail address in angle brackets.
[[ "$(field Maintainer)" =~ ^[^\<]*[^\ \<]\ \<[^\ @\>]+@[^\ @\>]+\>$ && -n "$(field Description)" ]] &&
  pass "maintainer ($(field Maintainer)) and description given" ||
  fail "no maintainer with an e-mail address, or no description: $info"

expected="./usr/bin/calendar
./usr/bin/jotter
./usr/bin/jotter-popup
./usr/share/jotter/jotter.tmux
./usr/share/man/man1/calendar.1.gz
./usr/share/man/man1/jotter-popup.1.gz
./usr/share/man/man1/jotter.1.gz"
files="$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort)"
[[ "$files" == "$expected" ]] && pass "the files, and only those" ||
  fail "files: $(diff <(echo "$expected") <(echo "$files") || true)"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/' | grep -v 'root/root' &&
  fail "files not owned by root" || pass "every file owned by root"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
for program in jotter calendar; do
  binary="$root/usr/bin/$program"
  output="$("$binary" --version 2>&1)" || true
  [[ "$output" == "$program $version" ]] && pass "unpacked $program --version: $output" ||
    fail "unpacked $program --version: '$output'"
  readelf -S "$binary" | grep -qE '\.(symtab|debug_info)' && fail "$program is not stripped" ||
    pass "$program is stripped"
done
source_dir="$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")"
for page in jotter calendar jotter-popup; do
  gzip -dc "$root/usr/share/man/man1/$page.1.gz" | cmp -s - "$source_dir/man/$page.1" &&
    pass "$page.1.gz holds the manual page" || fail "$page.1.gz is not the manual page"
done
[[ -x "$root/usr/bin/jotter-popup" && -x "$root/usr/share/jotter/jotter.tmux" ]] &&
  pass "jotter-popup and the plugin can be run" || fail "jotter-popup or the plugin not executable"

if [[ $failures -ne 0 ]]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all package checks passed"
