#!/usr/bin/env bash
# ctest's bounded run of a libFuzzer target:
#   run_fuzzer.sh FUZZER SECONDS FOUND_DIR [SEED_DIR...]
# New inputs go to FOUND_DIR; the seed folders are only read. Every seed must reach the
# fuzzer: a seed folder left off its command would pass unnoticed while fuzzing from nothing.
set -uo pipefail
fuzzer=$1 seconds=$2 found=$3
shift 3
mkdir -p "$found"
seeds=0
for dir in "$@"; do
  count=$(find "$dir" -maxdepth 1 -type f 2>/dev/null | wc -l)
  if [ "$count" = 0 ]; then
    echo "run_fuzzer: the seed folder $dir holds no inputs" >&2
    exit 1
  fi
  seeds=$((seeds + count))
done
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$fuzzer" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$found" "$@" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
[ "$status" = 0 ] || exit "$status"
read_in=$(sed -n 's/^INFO: seed corpus: files: \([0-9]*\).*/\1/p' "$log" | head -1)
if [ "${read_in:-0}" -lt "$seeds" ]; then
  echo "run_fuzzer: the fuzzer read ${read_in:-0} inputs, but its seed folders hold $seeds" >&2
  exit 1
fi
