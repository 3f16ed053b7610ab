#!/usr/bin/env bash
# Configures (once) and builds the three kinds of build:
#   build/win64   x86_64-w64-mingw32: tests and the main job run it under wine64
#   build/win32   i686-w64-mingw32: the 32-bit deployment build (programs and libraries)
#   build/native  the portable mail library with clang, ASan/UBSan and fuzz targets
#   build.sh [win64|win32|native ...]   (default: all three)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${GW_JOBS:-$(nproc)}
# ccache keys on paths relative to the folder above the checkout, so other
# checkouts beside this one reuse its compiled objects.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(dirname "$root")} CCACHE_NOHASHDIR=1
kinds=("$@")
[ ${#kinds[@]} -gt 0 ] || kinds=(win64 win32 native)
for kind in "${kinds[@]}"; do
  dir=${GW_BUILD_ROOT:-$root/build}/$kind
  case $kind in
    win64)  args=(-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchain-x86_64-w64-mingw32.cmake) ;;
    win32)  args=(-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchain-i686-w64-mingw32.cmake -DGW_BUILD_TESTS=OFF) ;;
    native) args=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGW_FUZZ=ON) ;;
    *) echo "build.sh: unknown build '$kind'" >&2; exit 2 ;;
  esac
  if [ ! -f "$dir/build.ninja" ]; then
    cmake -S "$root" -B "$dir" -G Ninja "${args[@]}" >/dev/null
  fi
  echo "== building $kind"
  cmake --build "$dir" -j "$jobs" | grep -vE '^\[[0-9]+/[0-9]+\] ' || [ "${PIPESTATUS[0]}" = 0 ]
  [ "${PIPESTATUS[0]}" = 0 ]
done
