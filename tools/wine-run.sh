#!/usr/bin/env bash
# Runs a Windows program of this build tree under wine64, with what the
# environment would otherwise change pinned (time zone, locale, debug noise).
#   wine-run.sh [--x11] program.exe [args...]
# --x11 runs it in a second prefix with Wine's X11 driver under Xvfb, for
# tests that must look at pixels (GW_X11_SLOT=N: the Nth such prefix); the
# default prefix uses the null driver.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
x11=0
if [ "${1:-}" = "--x11" ]; then x11=1; shift; fi
# GW_TZ picks another zone for tests of dates (one with daylight saving time, say).
export WINEDEBUG=${WINEDEBUG:--all} TZ=${GW_TZ:-UTC} LC_ALL=C.UTF-8 LANG=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
wine64=${GW_WINE64:-/usr/lib/wine/wine64}
build=${GW_BUILD_DIR:?GW_BUILD_DIR must name the build tree}
if [ "$x11" = 1 ]; then
  # The prefix's wineserver and desktop stay bound to the display they
  # started on: each run makes or refreshes the prefix inside its own Xvfb
  # and ends the prefix's processes before that display goes away. Runs of
  # this prefix take turns.
  # GW_X11_SLOT picks one of the X11 prefixes, so two queues of such runs can go side by side.
  export WINEPREFIX=$build/wineprefix-x11${GW_X11_SLOT:+-$GW_X11_SLOT}
  mkdir -p "$WINEPREFIX"
  exec 8>"$WINEPREFIX.run.lock"
  flock 8
  wineserver=$(dirname "$wine64")/wineserver
  # Each prefix looks for a free display in a range of its own, so that two
  # starting at once do not take the same number.
  exec xvfb-run -a -n $((100 + 20 * ${GW_X11_SLOT:-0})) -s "-screen 0 1280x1024x24" bash -c '
    "$1" --x11 "$2" >/dev/null || exit 1
    wine64=$3 wineserver=$4; shift 4
    "$wine64" "$@" </dev/null; rc=$?
    "$wineserver" -k >/dev/null 2>&1 || true
    # Gone before the next run of the prefix starts: a wine command that finds this server
    # still ending fails.
    "$wineserver" -w >/dev/null 2>&1 || true
    exit $rc' _ "$here/wine-prefix.sh" "$build" "$wine64" "$wineserver" "$@"
fi
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
exec "$wine64" "$@"
