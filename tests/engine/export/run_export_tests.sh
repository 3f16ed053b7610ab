#!/usr/bin/env bash
# Runs the export tests under Wine, then reads every captured .eml with Debian's Python email package.
set -uo pipefail
exe=$1
checker=$2
out=$GW_BUILD_DIR/test-output/export
rm -rf "$out"
mkdir -p "$out"
status=0
"$GW_SOURCE_DIR/tools/wine-run.sh" "$exe" || status=1
/usr/bin/python3 "$checker" "$out/capture" "$GW_SOURCE_DIR/tests/data/mailstore/mailboxes/jdoe" || status=1
here=$(dirname "$checker")
/usr/bin/python3 "$here/check_fault_export.py" "$out/capture-faults" "$here/faultstore/mailboxes/fx/root/Mailbox/files" \
  || status=1
exit $status
