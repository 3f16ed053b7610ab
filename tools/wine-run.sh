#!/usr/bin/env bash
# Runs a Windows program of this build tree under wine64, with what the
# environment would otherwise change pinned (time zone, locale, debug noise).
#   wine-run.sh [--x11] program.exe [args...]
# --x11 runs it in a second prefix with Wine's X11 driver under Xvfb, for
# tests that must look at pixels; the default prefix uses the null driver.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
x11=0
if [ "${1:-}" = "--x11" ]; then x11=1; shift; fi
export WINEDEBUG=${WINEDEBUG:--all} TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
wine64=${GW_WINE64:-/usr/lib/wine/wine64}
build=${GW_BUILD_DIR:?GW_BUILD_DIR must name the build tree}
if [ "$x11" = 1 ]; then
  export WINEPREFIX=$build/wineprefix-x11
  "$here/wine-prefix.sh" --x11 "$build" >/dev/null
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$wine64" "$@"
fi
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
exec "$wine64" "$@"
