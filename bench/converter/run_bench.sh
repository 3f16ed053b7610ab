#!/usr/bin/env bash
# End-to-end benchmark of a migration of 20,000 items (run by hand):
#   run_bench.sh [BUILD_DIR] [scripted|gwengine] [ITEMS]
# scripted: gwmbox-host with the scripted engine of the tests (generated items, no GroupWise);
# gwengine: gwmbox-host with the real gwengine and the stand-in reading a store made by
#           tools/gen_mailbox.py.
# Prints items per second, the time of the login/folder-list and export stages, the peak
# memory of the converter and the engine, then the in-process conversion benchmark with the
# floor (the same per-item file operations without the conversion) and the ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/win64}" && pwd)
kind=${2:-scripted}
items=${3:-20000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
winpath() { echo "Z:${1//\//\\}"; }
export GW_BUILD_DIR=$build
mkdir -p "$work/out"
start=$(date +%s.%N)
if [ "$kind" = gwengine ]; then
  python3 "$root/tools/gen_mailbox.py" --out "$work/store" --items "$items" --user bench --password bench >/dev/null
  GW_STANDIN_STORE=$(winpath "$work/store") "$root/tools/wine-run.sh" "$build/converter/host/gwmbox-host.exe" \
    --engine "$(winpath "$build/engine/gwengine.exe")" --dest "$(winpath "$work/out")" \
    --log "$(winpath "$work/log.txt")" --user bench --password bench --reply-timeout 600 | tee "$work/host.txt"
else
  SCRIPTED_ITEMS=$items "$root/tools/wine-run.sh" "$build/converter/host/gwmbox-host.exe" \
    --engine "$(winpath "$build/tests/converter/scripted_engine.exe")" --dest "$(winpath "$work/out")" \
    --log "$(winpath "$work/log.txt")" --user bulk --password pw-bulk | tee "$work/host.txt"
fi
end=$(date +%s.%N)
written=$(sed -n 's/^Items written: \([0-9]*\).*/\1/p' "$work/host.txt")
echo "end to end ($kind): $written items in $(echo "$end - $start" | bc) s = $(echo "$written / ($end - $start)" | bc) items/s"
echo "output: $(du -sh "$work/out" | cut -f1)"
mkdir -p "$work/floor"
"$root/tools/wine-run.sh" "$build/bench/converter/pipeline_bench.exe" "$(winpath "$work/floor")" "$items"
