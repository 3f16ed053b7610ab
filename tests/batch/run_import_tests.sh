#!/usr/bin/env bash
# Writes the import workbooks, then runs the import tests under Wine on them.
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$GW_BUILD_DIR/test-output/gwbatch-import
rm -rf "$out"
mkdir -p "$out"
/usr/bin/python3 "$here/make_import_fixtures.py" "$out" || { echo "fixtures could not be written"; exit 1; }
export GWBATCH_FIXTURES
GWBATCH_FIXTURES=$("$GW_WINE64" winepath -w "$out" 2>/dev/null)
exec "$GW_SOURCE_DIR/tools/wine-run.sh" "$exe"
