#!/usr/bin/env bash
# Writes the Excel fixtures with xlwt and Gnumeric, runs the ADO tests under
# Wine on them, then compares what ADO read with what xlrd reads.
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
out=$GW_BUILD_DIR/test-output/jet
rm -rf "$out"
mkdir -p "$out/fixtures"
/usr/bin/python3 "$here/make_fixtures.py" "$out/fixtures" || { echo "fixtures could not be written"; exit 1; }
export JET_FIXTURES JET_OUTPUT
JET_FIXTURES=$("$GW_WINE64" winepath -w "$out/fixtures" 2>/dev/null)
JET_OUTPUT=$("$GW_WINE64" winepath -w "$out" 2>/dev/null)
status=0
"$GW_SOURCE_DIR/tools/wine-run.sh" "$exe" || status=1
/usr/bin/python3 "$here/check_against_xlrd.py" "$out/fixtures" "$out/ado-dump.json" || status=1
exit $status
