#!/usr/bin/env bash
# The wizard against gwmbox-host on one generated mailbox of 400 folders whose Mailbox folder
# holds every item (20,000 by default; run by hand, outside CI):
#   run_wizard_bench.sh [ITEMS] [YEAR|all]
# Both save the items of YEAR (2012 by default, about an eighth of a store whose dates span
# 2005 to 2012) so that the run ends in minutes; "all" saves every item.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
build=${GW_BUILD_DIR:-$src/build/win64}
export GW_BUILD_DIR=$build
items=${1:-20000}
year=${2:-2012}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
winpath() { echo "Z:${1//\//\\}"; }
cmake --build "$build" --target wizard_bench gwmbox-host gwengine >/dev/null || exit 1
/usr/bin/python3 "$src/tools/gen_mailbox.py" --out "$out/store" --items "$items" --folders 400 --contacts 10 --seed 5 \
  --one-folder >/dev/null || exit 1
mkdir -p "$out/bin" "$out/wizard" "$out/host"
cp "$build/engine/gwengine.exe" "$out/bin/"
export GW_STANDIN_STORE=$(winpath "$out/store")
ranges=()
wizard_year=()
if [ "$year" != all ]; then
  ranges=(--ranges "01/01/$year\$12/31/$year")
  wizard_year=("$year")
fi
"$src/tools/wine-run.sh" "$build/bench/converter/wizard_bench.exe" "$(winpath "$out/bin/gwengine.exe")" bench bench \
  "$(winpath "$out/wizard")" "${wizard_year[@]}"
"$src/tools/wine-run.sh" "$build/converter/host/gwmbox-host.exe" --engine "$(winpath "$out/bin/gwengine.exe")" \
  --log "$(winpath "$out/host.log")" --reply-timeout 600 --dest "$(winpath "$out/host")" --user bench \
  --password bench --mode Online --address bench.example.test --port 1677 "${ranges[@]}" |
  grep -E "Items written|Timing"
