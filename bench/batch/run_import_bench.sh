#!/usr/bin/env bash
# Writes a sheet of ROWS valid rows for each size given (default 10000 and 50000) and runs the
# import benchmarks on it: the parts of the import, then the dialog as the operator meets it,
# drawn on an X display (Xvfb), as the operator sees it.
#   run_import_bench.sh BUILD_DIR [ROWS...]
set -euo pipefail
build=$1
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 50000)
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
export GW_BUILD_DIR=$build GW_SOURCE_DIR=$root GW_WINE64=${GW_WINE64:-/usr/lib/wine/wine64}
for rows in "${sizes[@]}"; do
  out=$build/test-output/import-bench-$rows
  mkdir -p "$out"
  /usr/bin/python3 "$root/tests/batch/make_import_fixtures.py" "$out" "$rows"
  sheet=$("$GW_WINE64" winepath -w "$out/bench.xls" 2>/dev/null)
  echo "== $rows rows: the parts"
  "$root/tools/wine-run.sh" "$build/bench/batch/import_bench.exe" "$sheet"
  echo "== $rows rows: the dialog"
  GW_X11_SLOT=${GW_X11_SLOT:-1} "$root/tools/wine-run.sh" --x11 "$build/bench/batch/import_dialog_bench.exe" "$sheet"
done
