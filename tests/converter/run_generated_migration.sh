#!/usr/bin/env bash
# Migrates a generated mailbox end to end (gwmbox-host, gwengine, the stand-in) and reads the
# output back with Python's mailbox/email, icalendar and vobject against the generated store.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
host=${1:?gwmbox-host.exe}
engine=${2:?gwengine.exe}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$here/script_support.sh"
/usr/bin/python3 "$src/tools/gen_mailbox.py" --out "$out/store" --items 250 --folders 10 --contacts 60 --seed 11 \
  2>/dev/null || { echo "FAIL: the store could not be generated"; exit 1; }
# The engine runs from a copy of its own: its temporary folder lies beside it, and other
# tests run the built one at the same time.
mkdir -p "$out/bin"
cp "$engine" "$out/bin/gwengine.exe" || { echo "FAIL: the engine could not be copied"; exit 1; }
engine=$out/bin/gwengine.exe
export GW_STANDIN_STORE=$(winpath "$out/store")
mkdir -p "$out/bench"
"$src/tools/wine-run.sh" "$host" --engine "$(winpath "$engine")" --log "$(winpath "$out/bench.log")" \
  --reply-timeout $((120 * ${GW_TEST_TIMEOUT_SCALE:-1})) --dest "$(winpath "$out/bench")" --user bench --password bench --mode Online \
  --address bench.example.test --port 1677 || fail "exit code $?"
/usr/bin/python3 "$here/check_outputs.py" "$out/bench" || fail "output files"
/usr/bin/python3 "$here/check_sample_mailbox.py" "$out/store" bench "$out/bench" || fail "compared with the store"
/usr/bin/python3 "$here/check_calendar_contacts.py" "$out/store" bench "$out/bench" || fail "calendar and contacts"
[ "$failures" = 0 ] && echo "generated mailbox migrated OK"
exit $((failures > 0))
