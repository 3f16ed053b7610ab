#!/usr/bin/env bash
# tools/wine-run.sh says why a run failed: how the program ended (exit status, signal, Wine's
# backtrace of a crash), an X server that did not start (its display already taken) or ended
# during the run, and a prefix set-up that failed, each with the server's and the set-up's
# messages. X servers started together each get a display of their own. Runs of the real
# program use this build tree's prefixes; the others use a stand-in for wine64 in a build tree
# of their own.
#   check_wine_run_reports.sh gwexitprobe.exe gwexitprobe_gui.exe
set -uo pipefail
probe=${1:?gwexitprobe.exe}
gui_probe=${2:?gwexitprobe_gui.exe (the same of the windows subsystem)}
here=$(cd "$(dirname "$0")" && pwd)
run=$here/../../tools/wine-run.sh
scale=${GW_TEST_TIMEOUT_SCALE:-1}
work=$(mktemp -d)
holder=
cleanup() {
  [ -z "$holder" ] || { kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null; }
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A stand-in for wine64 (and its wineserver), told what to do by FAKE_WINE.
mkdir -p "$work/bin" "$work/displays"
cat > "$work/bin/wine64" <<'STUB'
#!/usr/bin/env bash
case $FAKE_WINE in
  ok) echo "$DISPLAY" > "$FAKE_DISPLAYS/$$" ;;
  fail) echo "wine64 stand-in: cannot start" >&2; exit 1 ;;
  killed) kill -KILL $$ ;;
  end-x-server)
    # Its X server is its sibling: wine-run started both.
    server=$(pgrep -P "$PPID" -x Xvfb)
    kill "$server"
    while kill -0 "$server" 2>/dev/null; do sleep 0.1; done
    exit 1 ;;
  together)
    # Holds its display until every run started together has one.
    echo "$DISPLAY" > "$FAKE_DISPLAYS/$$"
    for _ in $(seq $((300 * FAKE_SCALE))); do
      [ "$(ls "$FAKE_DISPLAYS" | wc -l)" -ge "$FAKE_TOGETHER" ] && exit 0
      sleep 0.1
    done
    exit 1 ;;
esac
STUB
printf '#!/bin/sh\nexit 0\n' > "$work/bin/wineserver"
chmod +x "$work/bin/wine64" "$work/bin/wineserver"
export FAKE_DISPLAYS=$work/displays FAKE_SCALE=$scale

# An X11 prefix already set up, so that the set-up leaves the stand-in alone.
ready_prefix() {
  local prefix=$work/build/wineprefix-x11${1:+-$1}
  mkdir -p "$prefix"
  printf '%s\n' '"Microsoft YaHei"="WenQuanYi Micro Hei"' '"DejaVu Sans Bold Oblique"=str(7):"wqy-microhei.ttc,WenQuanYi Micro Hei"' \
    > "$prefix/system.reg"
  printf '%s\n' '"ShowCrashDialog"=dword:00000000' > "$prefix/user.reg"
  for tag in 696e6168 616e616b 6f706f62 676e6168; do
    printf '"%s"="WenQuanYi Micro Hei"\n' "$tag" >> "$prefix/user.reg"
  done
}
# Runs wine-run.sh with the stand-in: NAME FAKE_WINE [wine-run.sh arguments]; its output in
# $work/NAME.out and .err, its status in $status.
fake_run() {
  local name=$1 mode=$2; shift 2
  status=0
  GW_BUILD_DIR=$work/build GW_WINE64=$work/bin/wine64 FAKE_WINE=$mode "$run" "$@" \
    >"$work/$name.out" 2>"$work/$name.err" || status=$?
}
# Runs wine-run.sh on the probe in this build tree: NAME [--x11] PROBE ARGUMENTS.
real_run() {
  local name=$1; shift
  status=0
  "$run" "$@" >"$work/$name.out" 2>"$work/$name.err" || status=$?
}
# expect NAME TEXT: the run's output (stdout and stderr) holds TEXT.
expect() {
  grep -qF -- "$2" "$work/$1.out" "$work/$1.err" ||
    { fail "$1: no \"$2\" in what it printed:"; cat "$work/$1.out" "$work/$1.err"; }
}
expect_status() {
  [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2"
}

# How a program ends, with the null driver and with X11: a crash, an exit code.
real_run crash "$probe" crash
expect_status crash 5
expect crash "wine-run: gwexitprobe.exe ended with exit status 5 (an access violation"
expect crash "Unhandled exception: page fault"
expect crash "Backtrace:"
# A program of the windows subsystem has no console of its own: its backtrace still shows.
real_run gui-crash "$gui_probe" crash
expect_status gui-crash 5
expect gui-crash "wine-run: gwexitprobe_gui.exe ended with exit status 5"
expect gui-crash "ended with code 0xC0000005"
expect gui-crash "Backtrace:"
real_run gui-exit "$gui_probe" exit 7
expect_status gui-exit 7
real_run exit "$probe" exit 7
expect_status exit 7
expect exit "wine-run: gwexitprobe.exe ended with exit status 7"
real_run x11-window --x11 "$probe" window
expect_status x11-window 0
! grep -q "wine-run:" "$work/x11-window.err" || fail "x11-window: a run that passed reported a failure"
real_run x11-crash --x11 "$probe" crash
expect_status x11-crash 5
expect x11-crash "wine-run: gwexitprobe.exe ended with exit status 5"
expect x11-crash "Backtrace:"
expect x11-crash "its X server (display :"
expect x11-crash "was still running"
expect x11-crash "The X11 prefix's set-up said:"

# A program killed by a signal.
fake_run killed killed "$probe" exit 0
expect_status killed 137
expect killed "ended with exit status 137: killed by signal KILL"

# The display the X server was asked for is taken: it does not start, and says why.
mkfifo "$work/holder.fifo"
exec {holder_fd}<>"$work/holder.fifo"
Xvfb -displayfd 3 -nolisten tcp 3>"$work/holder.fifo" {holder_fd}>&- >/dev/null 2>&1 &
holder=$!
read -r -t $((60 * scale)) -u "$holder_fd" taken || fail "the display to take: no X server started"
GW_XVFB_ARGS=":$taken -screen 0 640x480x24" fake_run taken ok --x11 "$probe" exit 0
expect_status taken 1
expect taken "wine-run: no X server for gwexitprobe.exe:"
expect taken "The X server (Xvfb) did not start: it ended with exit status"
expect taken "Fatal server error"
[ -z "$(ls "$work/displays")" ] || fail "taken: the program ran without its X server"
kill "$holder"; wait "$holder" 2>/dev/null; holder=

# The X server ends while the program runs.
ready_prefix "${GW_X11_SLOT:-}"
fake_run x-ended end-x-server --x11 "$probe" exit 0
expect_status x-ended 1
expect x-ended "wine-run: gwexitprobe.exe ended with exit status 1"
expect x-ended "ended during the run"

# A server that reports its display number in two writes, further apart than the wait for a
# line's read (a reader put off by a busy machine meets the same): the whole number is used.
mkdir -p "$work/split-x"
cat > "$work/split-x/Xvfb" <<'STUB'
#!/usr/bin/env bash
trap 'exit 0' TERM
printf 4 >&3
sleep 2
printf '2\n' >&3
exec 3>&-
while :; do sleep 0.1; done
STUB
chmod +x "$work/split-x/Xvfb"
rm -f "$work/displays"/*
PATH=$work/split-x:$PATH fake_run split-number ok --x11 "$probe" exit 0
expect_status split-number 0
[ "$(cat "$work/displays"/* 2>/dev/null)" = ":42" ] ||
  { fail "split-number: the program ran on display \"$(cat "$work/displays"/* 2>/dev/null)\", expected :42"; cat "$work/split-number.err"; }
rm -f "$work/displays"/*

# The prefix's set-up fails: its own message, and the program is not run.
rm -rf "$work/build"
mkdir -p "$work/build"
fake_run setup fail --x11 "$probe" exit 0
expect_status setup 1
expect setup "wine-run: the set-up of the X11 prefix $work/build/wineprefix-x11"
expect setup "wine-prefix: could not"
expect setup "The X server's messages:"

# Runs started together, each in a prefix of its own: every one has an X server of its own.
rm -rf "$work/build" "$work/displays"/*
together=4
pids=()
for slot in $(seq "$together"); do
  ready_prefix "together$slot"
  GW_X11_SLOT=together$slot FAKE_TOGETHER=$together fake_run "together$slot" together --x11 "$probe" exit 0 &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid"; done
for slot in $(seq "$together"); do
  [ -s "$work/together$slot.err" ] && { fail "together$slot: it said:"; cat "$work/together$slot.err"; }
done
displays=$(cat "$work/displays"/* 2>/dev/null | sort)
[ "$(wc -l <<<"$displays")" -eq "$together" ] && [ "$(uniq <<<"$displays" | wc -l)" -eq "$together" ] ||
  fail "runs started together: displays $(echo $displays), expected $together different ones"

[ "$failures" -eq 0 ] || exit 1
echo "every failure said why; runs started together had displays $(echo $displays)"
