#!/usr/bin/env bash
# Exploratory fuzzing, outside CI: a fresh random seed at every run, for as long as asked.
#   explore_fuzzer.sh NAME [SECONDS] [libFuzzer options...]    e.g. explore_fuzzer.sh fuzz_mail_xml 1800
# NAME is a fuzz test of the native build (build/native, or GW_BUILD_ROOT/native); the run
# starts from the same seed folders as the test and only reads them. It keeps going after an
# input that fails, for the whole time (on one core; -fork=2 gives it two), and keeps:
#   build/native/explore/NAME/corpus     the inputs it made, the next exploratory run goes on from them
#   build/native/explore/NAME/findings   every input that failed (crash-*, leak-*, timeout-*, oom-*)
# A finding is mended, then copied into the test's seed folder, with a unit test that shows the
# mend; from then on the test replays it at every run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
name=${1:?explore_fuzzer.sh: name a fuzz test, e.g. fuzz_mail_xml}
seconds=${2:-600}
shift $(( $# < 2 ? $# : 2 ))
build=${GW_BUILD_ROOT:-$root/build}/native
# The test's own command names the fuzzer and its seed folders: run_fuzzer.sh FUZZER RUNS SEEDS...
command=$(cd "$build" && ctest --show-only=json-v1 -R "^${name}\$" | python3 -c '
import json, sys
tests = json.load(sys.stdin)["tests"]
print("\n".join(tests[0]["command"]) if tests else "")')
if [ -z "$command" ]; then
  echo "explore_fuzzer: $build has no fuzz test named $name" >&2
  exit 2
fi
mapfile -t args <<<"$command"
fuzzer=${args[1]}
seeds=("${args[@]:3}")
work=$build/explore/$name
mkdir -p "$work/corpus" "$work/findings"
echo "explore_fuzzer: $name for $seconds s from ${#seeds[@]} seed folder(s); findings go to $work/findings"
cd "$work"
"$fuzzer" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 -max_total_time="$seconds" \
  -rss_limit_mb=2048 -artifact_prefix="$work/findings/" "$@" "$work/corpus" "${seeds[@]}"
found=$(find "$work/findings" -type f | wc -l)
echo "explore_fuzzer: $found finding(s) in $work/findings"
