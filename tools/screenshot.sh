#!/usr/bin/env bash
# Runs a Windows program under Xvfb and Wine and saves a PNG of its first
# top-level window (copied from the screen once the window has painted),
# then closes the program.
#   screenshot.sh [-o OUT.png] PROGRAM [ARGS...]
# Default output: <build>/ui-shots/<program name>.png. The build tree is
# $GW_BUILD_DIR, else build/win64 of this checkout (set up and the capture
# helper built when missing).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=
if [ "${1:-}" = "-o" ]; then out=$2; shift 2; fi
[ $# -ge 1 ] || { echo "usage: screenshot.sh [-o OUT.png] PROGRAM [ARGS...]" >&2; exit 2; }
program=$1; shift
build=${GW_BUILD_DIR:-$root/build/win64}
snap=$build/tests/uisupport/gwsnap.exe
# What the capture needs: the helper, and the COM servers that the prefix
# registers when it is made (a fresh tree has neither).
needs_build() {
  [ -f "$snap" ] || return 0
  [ -f "$build/com-servers.txt" ] || return 0
  while IFS= read -r dll; do
    [ -z "$dll" ] || [ -f "$dll" ] || return 0
  done < "$build/com-servers.txt"
  return 1
}
if needs_build; then
  bash "$root/tools/setup.sh" >/dev/null
  if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" >/dev/null
  fi
  targets=(gwsnap)
  while IFS= read -r dll; do
    [ -n "$dll" ] && targets+=("${dll#"$build"/}")
  done < "$build/com-servers.txt"
  cmake --build "$build" -j "${GW_JOBS:-$(nproc)}" --target "${targets[@]}" >/dev/null
fi
[ -f "$program" ] || { echo "screenshot.sh: no program $program" >&2; exit 2; }
if [ -z "$out" ]; then
  mkdir -p "$build/ui-shots"
  out=$build/ui-shots/$(basename "${program%.exe}").png
fi
abs() { (cd "$(dirname "$1")" && printf '%s/%s' "$(pwd)" "$(basename "$1")"); }
winpath() { printf 'Z:%s' "$1" | tr / '\\'; }
program=$(abs "$program")
out=$(abs "$out")
export GW_BUILD_DIR=$build
"$root/tools/wine-run.sh" --x11 "$snap" "$(winpath "$out")" "$(winpath "$program")" "$@"
[ -s "$out" ] || { echo "screenshot.sh: no picture written" >&2; exit 1; }
echo "$out"
