#!/usr/bin/env bash
# The test command: set-up, build of all three targets, then every test.
# Native tests (ASan/UBSan, bounded fuzz runs) first, then the Windows tests
# under Wine with one persistent wineserver for the whole run. The tests run
# in the trees tools/build.sh built (GW_BUILD_ROOT, default build/), and a
# tree without tests is an error rather than a silent pass.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${GW_BUILD_ROOT:-$root/build}
bash "$root/tools/setup.sh" || exit 1
bash "$root/tools/build.sh" || exit 1
jobs=${GW_JOBS:-$(nproc)}
status=0

echo "== native tests"
(cd "$build/native" && ctest --output-on-failure --no-tests=error -j "$jobs") || status=1

echo "== Windows tests (wine64)"
export WINEPREFIX=$build/win64/wineprefix WINEDEBUG=-all
"$root/tools/wine-prefix.sh" "$build/win64" >/dev/null || exit 1
wineserver -k >/dev/null 2>&1 </dev/null  # a server left running (even a persistent one) goes
wineserver -w
wineserver -p >/dev/null 2>&1 </dev/null
# Most of a Windows test's time is Wine and the program waiting for each other, and the tests
# with windows queue for their desktops anyway: at least four run at once, so the desktop's
# queue, both X11 queues and the windowless tests all move on a two-core machine too.
win_jobs=$(( jobs < 4 ? 4 : jobs ))
(cd "$build/win64" && ctest --output-on-failure --no-tests=error -j "$win_jobs") || status=1
wineserver -k >/dev/null 2>&1 </dev/null || true
exit $status
