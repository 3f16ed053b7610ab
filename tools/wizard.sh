#!/usr/bin/env bash
# Starts the gwmbox wizard on the sample mailbox store: builds gwmbox, gwengine and the
# GroupWise stand-in, registers the stand-in in the X11 Wine prefix, puts gwmbox and gwengine
# side by side (gwmbox starts the gwengine beside itself) in build/win64/wizard and runs gwmbox
# on the X display in $DISPLAY. Without a display it saves a screenshot of the first step.
#   wizard.sh [--store DIR]
# A wizard this script started and that is still open is left alone: a second start says so
# and ends, instead of replacing the programs under the open one.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
store=$root/tests/data/mailstore
if [ "${1:-}" = "--store" ]; then store=$(cd "$2" && pwd); fi
build=$root/build/win64
dir=$build/wizard
mkdir -p "$dir"
exec 8>"$dir/.running"
if ! flock -n 8; then
  echo "wizard.sh: gwmbox is already open (started from $dir); close it before starting it again" >&2
  exit 1
fi
export CMAKE_CXX_COMPILER_LAUNCHER=${CMAKE_CXX_COMPILER_LAUNCHER:-ccache}
bash "$root/tools/setup.sh" >/dev/null
[ -f "$build/build.ninja" ] || bash "$root/tools/build.sh" win64 >/dev/null
cmake --build "$build" --target gwmbox gwengine gwstandin >/dev/null
# New files are moved into place: a program that runs from a file never sees it change.
for exe in "$build/converter/ui/gwmbox.exe" "$build/engine/gwengine.exe"; do
  cp "$exe" "$dir/.new-$(basename "$exe")"
  mv -f "$dir/.new-$(basename "$exe")" "$dir/$(basename "$exe")"
done
export GW_BUILD_DIR=$build GW_STANDIN_STORE="Z:${store//\//\\}"
if [ -n "${DISPLAY:-}" ]; then
  # The engine reaches the mailbox through the stand-in's COM classes: registered before the first login.
  bash "$root/tools/wine-prefix.sh" --x11 "$build" 8>&-
  WINEPREFIX=$build/wineprefix-x11 WINEDEBUG=-all "${GW_WINE64:-/usr/lib/wine/wine64}" "$dir/gwmbox.exe"
else
  bash "$root/tools/screenshot.sh" "$dir/gwmbox.exe" 8>&-
fi
