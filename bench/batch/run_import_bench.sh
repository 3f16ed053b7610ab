#!/usr/bin/env bash
# Writes a sheet of ROWS valid rows (default 10000) and runs the import benchmark on it.
#   run_import_bench.sh BUILD_DIR [ROWS]
set -euo pipefail
build=$1
rows=${2:-10000}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=$build/test-output/import-bench-$rows
mkdir -p "$out"
/usr/bin/python3 "$root/tests/batch/make_import_fixtures.py" "$out" "$rows"
export GW_BUILD_DIR=$build GW_SOURCE_DIR=$root GW_WINE64=${GW_WINE64:-/usr/lib/wine/wine64}
sheet=$("$GW_WINE64" winepath -w "$out/bench.xls" 2>/dev/null)
exec "$root/tools/wine-run.sh" "$build/bench/batch/import_bench.exe" "$sheet"
