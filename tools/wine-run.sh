#!/usr/bin/env bash
# Runs a Windows program of this build tree under wine64, with what the
# environment would otherwise change pinned (time zone, locale, debug noise).
#   wine-run.sh [--x11] program.exe [args...]
# --x11 runs it in a second prefix with Wine's X11 driver under an Xvfb of its
# own, for tests that must look at pixels (GW_X11_SLOT=N: the Nth such
# prefix); the default prefix uses the null driver.
# A run that fails says why on stderr: how the program ended (its exit status,
# or the signal; Wine prints the backtrace of a crash itself) and, with --x11,
# whether the X server started and is still there, with the server's and the
# prefix set-up's messages.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
x11=0
if [ "${1:-}" = "--x11" ]; then x11=1; shift; fi
# GW_TZ picks another zone for tests of dates (one with daylight saving time, say).
export WINEDEBUG=${WINEDEBUG:--all} TZ=${GW_TZ:-UTC} LC_ALL=C.UTF-8 LANG=C.UTF-8
export WINEDLLOVERRIDES="mscoree,mshtml="
wine64=${GW_WINE64:-/usr/lib/wine/wine64}
wineserver=$(dirname "$wine64")/wineserver
build=${GW_BUILD_DIR:?GW_BUILD_DIR must name the build tree}
program=${1:?wine-run.sh: no program given}

# How the program ended, for a run that failed. A Windows exit code reaches us as
# its low byte only (an unhandled exception's code 0xC0000005 as 5, say).
describe_end() {
  local status=$1 name
  name=$(basename "$program")
  case $status in
    5) echo "wine-run: $name ended with exit status 5 (an access violation, 0xC0000005, if it crashed)" ;;
    53) echo "wine-run: $name ended with exit status 53 (0xC0000135: a DLL it needs was not found, if Wine could not load it)" ;;
    *)
      if [ "$status" -gt 128 ] && [ "$status" -le 192 ] && name_of_signal=$(kill -l "$((status - 128))" 2>/dev/null); then
        echo "wine-run: $name ended with exit status $status: killed by signal $name_of_signal"
      else
        echo "wine-run: $name ended with exit status $status"
      fi ;;
  esac
}

# Every program starts through the build tree's launcher, which ends with the program's own
# exit code as Windows keeps it. Started directly, a console program that crashes sometimes
# ends wine64 with status 0 on a loaded machine (the debugger that prints its backtrace ends
# it first), and a crash would pass as success. A program of the windows subsystem has no
# console either: the debugger would print its backtrace on a new console no one sees;
# started from the launcher it prints it on the run's own.
launcher=$build/tests/harness/gwconsolerun.exe

# Runs the program; it ends with this script, whatever ends the script. Returns its status.
run_program() {
  local status=0 dos
  if [ -f "$1" ] && [ -f "$launcher" ]; then
    dos=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
    dos=Z:${dos//\//\\}
    shift
    setpriv --pdeathsig KILL "$wine64" "$launcher" "$dos" "$@" || status=$?
  else
    setpriv --pdeathsig KILL "$wine64" "$@" || status=$?
  fi
  return "$status"
}

if [ "$x11" = 1 ]; then
  # The prefix's wineserver and desktop stay bound to the display they
  # started on: each run makes or refreshes the prefix on its own X server
  # and ends the prefix's processes before that server goes away. Runs of
  # this prefix take turns.
  # GW_X11_SLOT picks one of the X11 prefixes, so two queues of such runs can go side by side.
  export WINEPREFIX=$build/wineprefix-x11${GW_X11_SLOT:+-$GW_X11_SLOT}
  mkdir -p "$WINEPREFIX"
  exec 8>"$WINEPREFIX.run.lock"
  flock 8
  # shellcheck source=tools/x-display.sh
  . "$here/x-display.sh"
  session=$(mktemp -d "${TMPDIR:-/tmp}/wine-run-x11.XXXXXX")
  end_session() {
    x_display_stop
    rm -rf "$session"
  }
  trap end_session EXIT
  end_wine() {
    "$wineserver" -k >/dev/null 2>&1 || true
    # Gone before the next run of the prefix starts: a wine command that finds this server
    # still ending fails.
    "$wineserver" -w >/dev/null 2>&1 || true
  }
  # A run ended by force (a test's time limit) leaves the prefix's processes bound to its
  # display, which is gone.
  end_wine
  # The server does not hold the prefix's turn.
  if ! x_display_start "$session" 8>&- >"$session/start.txt"; then
    { echo "wine-run: no X server for $(basename "$program"):"; cat "$session/start.txt"; } >&2
    exit 1
  fi
  setup_status=0
  "$here/wine-prefix.sh" --x11 "$build" >"$session/setup.txt" 2>&1 || setup_status=$?
  if [ "$setup_status" -ne 0 ]; then
    end_wine
    {
      echo "wine-run: the set-up of the X11 prefix $WINEPREFIX failed (exit status $setup_status); it said:"
      x_display_quote "$session/setup.txt"
      x_display_messages
    } >&2
    exit 1
  fi
  status=0
  run_program "$@" </dev/null || status=$?
  end_wine
  if [ "$status" -ne 0 ]; then
    {
      describe_end "$status"
      if x_display_running; then
        echo "wine-run: its X server (display $DISPLAY) was still running."
      else
        echo "wine-run: its X server (display $DISPLAY) ended during the run."
      fi
      x_display_messages
      echo "The X11 prefix's set-up said:"
      x_display_quote "$session/setup.txt"
    } >&2
  fi
  exit "$status"
fi
export WINEPREFIX=${WINEPREFIX:-$build/wineprefix}
status=0
run_program "$@" || status=$?
[ "$status" -eq 0 ] || describe_end "$status" >&2
exit "$status"
