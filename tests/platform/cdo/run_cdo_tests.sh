#!/usr/bin/env bash
# Composes the messages under Wine, then reads them with Debian's Python email package.
set -uo pipefail
exe=$1
checker=$2
out=$GW_BUILD_DIR/test-output/cdo
rm -rf "$out"
mkdir -p "$out"
export CDO_TEST_OUT
CDO_TEST_OUT=$("$GW_WINE64" winepath -w "$out" 2>/dev/null)
status=0
"$GW_SOURCE_DIR/tools/wine-run.sh" "$exe" || status=1
/usr/bin/python3 "$checker" "$out" || status=1
exit $status
