#!/usr/bin/env bash
# Generates a store whose Mailbox holds 10,000 mail items (tools/gen_mailbox.py) and
# exports that folder through the engine.
#   run_export_bench.sh BUILD_DIR [ITEMS] [list]
set -euo pipefail
build=$(cd "${1:?build dir}" && pwd)
items=${2:-10000}
src=$(cd "$(dirname "$0")/../../.." && pwd)
store=$build/bench-output/export-store
/usr/bin/python3 "$src/tools/gen_mailbox.py" --out "$store" --items $((items * 6)) --folders 5 --contacts 10 \
  --seed 11 >/dev/null 2>&1
# The Mailbox gets about a fifth of the items: keep exactly the first $items.
index=$store/mailboxes/bench/root/Mailbox/index.txt
awk -v n="$items" '/^item / && c < n { print; c++ }' "$index" > "$index.new"
[ "$(wc -l < "$index.new")" -eq "$items" ] || { echo "generator gave too few Mailbox items" >&2; exit 1; }
mv "$index.new" "$index"
export GW_BUILD_DIR=$build WINEPREFIX=$build/wineprefix
"$src/tools/wine-prefix.sh" "$build" >/dev/null
"$src/tools/wine-run.sh" "$build/bench/engine/export/export_bench.exe" "Z:${store//\//\\}" B-F0000 \
  "Z:${build//\//\\}\\bench-output\\export-engine" ${3:-}
