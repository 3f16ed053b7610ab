#!/usr/bin/env bash
# Measures what CI costs on a fresh machine: a fresh clone of HEAD, an empty
# compiler cache, the builds and then the whole test command, pinned to the
# given cores (default two). Prints CPU-seconds and wall time of each step.
#   tools/measure_ci.sh [CORES] [WORKDIR]     e.g. tools/measure_ci.sh 0,1 /tmp/ci-measure
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cores=${1:-0,1}
work=${2:-$(mktemp -d /tmp/ci-measure.XXXXXX)}
ncores=$(awk -F, '{print NF}' <<<"$cores")
rm -rf "$work/clone" "$work/ccache"
git clone -q "$root" "$work/clone"
export CCACHE_DIR=$work/ccache GW_JOBS=$ncores
cd "$work/clone"
step() {
  local name=$1; shift
  /usr/bin/time -f "$name: %e s wall, %U s user + %S s system" -o "$work/$name.time" \
    taskset -c "$cores" "$@" > "$work/$name.log" 2>&1 || { cat "$work/$name.time"; echo "$name failed: $work/$name.log"; exit 1; }
  cat "$work/$name.time"
}
step build-win64 bash tools/build.sh win64
step build-win32 bash tools/build.sh win32
step build-native bash tools/build.sh native
step tests bash tools/test.sh
grep -E '^[0-9]+% tests passed|tests failed' "$work/tests.log" || true
# The slowest tests of the run, from ctest's own timings.
grep -hE 'Test +#[0-9]+: .* sec' "$work/tests.log" | sed -E 's/.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec/\2 \1/' |
  sort -rn | head -10
