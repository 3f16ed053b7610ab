#!/bin/sh
# Writes a synthetic store with tools/gen_mailbox.py and has the engine report
# its folder tree through the stand-in.
set -eu
store="$GW_BUILD_DIR/generated-store"
/usr/bin/python3 "$GW_SOURCE_DIR/tools/gen_mailbox.py" --out "$store" --items 3000 --folders 25 --contacts 100 --seed 7 2>/dev/null
status=0
GW_GENERATED_STORE="$store" GW_GENERATED_ITEMS=3000 GW_GENERATED_FOLDERS=25 \
  "$GW_SOURCE_DIR/tools/wine-run.sh" "$1" --gtest_filter='GeneratedStore.*' >"$store.log" 2>&1 || status=$?
cat "$store.log"
# The test program's own exit code counts, and the one test must have run rather than skipped.
[ "$status" -eq 0 ] || { echo "FAIL: test program exit code $status"; exit 1; }
grep -q '^\[  PASSED  \] 1 test' "$store.log"
