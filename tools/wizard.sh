#!/usr/bin/env bash
# Starts the gwmbox wizard on the sample mailbox store: builds gwmbox and gwengine, puts them
# side by side (gwmbox starts the gwengine beside itself) in build/win64/wizard and runs gwmbox
# on the X display in $DISPLAY. Without a display it saves a screenshot of the first step.
#   wizard.sh [--store DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
store=$root/tests/data/mailstore
if [ "${1:-}" = "--store" ]; then store=$(cd "$2" && pwd); fi
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
bash "$root/tools/setup.sh" >/dev/null
build=$root/build/win64
[ -f "$build/build.ninja" ] || bash "$root/tools/build.sh" win64 >/dev/null
cmake --build "$build" --target gwmbox gwengine >/dev/null
dir=$build/wizard
mkdir -p "$dir"
cp "$build/converter/ui/gwmbox.exe" "$build/engine/gwengine.exe" "$dir/"
export GW_BUILD_DIR=$build GW_STANDIN_STORE="Z:${store//\//\\}"
if [ -n "${DISPLAY:-}" ]; then
  WINEPREFIX=$build/wineprefix-x11 WINEDEBUG=-all "${GW_WINE64:-/usr/lib/wine/wine64}" "$dir/gwmbox.exe"
else
  bash "$root/tools/screenshot.sh" "$dir/gwmbox.exe"
fi
