#!/usr/bin/env bash
# ctest's bounded run of a libFuzzer target, the same inputs at every run:
#   run_fuzzer.sh FUZZER RUNS [SEED_DIR...]
# Every seed is replayed, then RUNS inputs are made from them with a fixed random seed, so the
# run goes red only when the code changes (fresh seeds belong to tools/explore_fuzzer.sh). The
# seed folders are only read: the inputs the run keeps go to a folder of its own, removed at the
# end, since a folder that a later run read as seeds would make the runs differ. An input that
# fails is left in the working directory (crash-<sha1>, say).
# Every seed must reach the fuzzer: a seed folder left off its command would pass unnoticed while
# fuzzing from nothing.
set -uo pipefail
fuzzer=$1 runs=$2
shift 2
seeds=0
for dir in "$@"; do
  count=$(find "$dir" -maxdepth 1 -type f 2>/dev/null | wc -l)
  if [ "$count" = 0 ]; then
    echo "run_fuzzer: the seed folder $dir holds no inputs" >&2
    exit 1
  fi
  seeds=$((seeds + count))
done
work=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$work" "$log"' EXIT
# The mutations also take values the code compared (-use_cmp); pointers among them differ with
# each address-space layout, and with them the inputs made. Without randomized addresses the
# run is the same every time; where they cannot be turned off, compared values are not used.
launch=(setarch "$(uname -m)" -R)
options=()
if ! "${launch[@]}" true 2>/dev/null; then
  echo "run_fuzzer: addresses stay randomized here, so compared values guide no mutation" >&2
  launch=()
  options=(-use_cmp=0)
fi
# -runs counts the seeds' replay (and the empty input libFuzzer tries first) as well.
"${launch[@]}" "$fuzzer" -seed=1 -runs=$((seeds + 1 + runs)) -reload=0 -rss_limit_mb=2048 \
  -print_final_stats=0 "${options[@]}" "$work" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || exit "$status"
read_in=$(sed -n 's/^INFO: seed corpus: files: \([0-9]*\).*/\1/p' "$log" | head -1)
if [ "${read_in:-0}" -lt "$seeds" ]; then
  echo "run_fuzzer: the fuzzer read ${read_in:-0} inputs, but its seed folders hold $seeds" >&2
  exit 1
fi
