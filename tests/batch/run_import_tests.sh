#!/usr/bin/env bash
# Writes the import workbooks, then runs a test program under Wine on them.
#   run_import_tests.sh [--x11] program.exe [program arguments...]
set -uo pipefail
x11=()
if [ "${1:-}" = "--x11" ]; then x11=(--x11); shift; fi
exe=$1
shift
here=$(cd "$(dirname "$0")" && pwd)
out=$GW_BUILD_DIR/test-output/$(basename "$exe" .exe)${x11:+-x11}
rm -rf "$out"
mkdir -p "$out"
/usr/bin/python3 "$here/make_import_fixtures.py" "$out" || { echo "fixtures could not be written"; exit 1; }
export GWBATCH_FIXTURES
GWBATCH_FIXTURES=$("$GW_WINE64" winepath -w "$out" 2>/dev/null)
exec "$GW_SOURCE_DIR/tools/wine-run.sh" "${x11[@]}" "$exe" "$@"
