#!/usr/bin/env bash
# Two migrations from one install started together, through real processes (two gwmbox-host
# runs, each with its own gwengine of the same program folder, and the GroupWise stand-in): two
# mailboxes into two destinations. Each destination is reconciled item by item with its own
# store (Python's mailbox/email, icalendar and vobject), so an item of the other mailbox or one
# lost shows; the engines leave nothing in their program folder.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
host=${1:?gwmbox-host.exe}
built_engine=${2:?gwengine.exe}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$here/script_support.sh"
# One install for both runs.
own_engine "$built_engine"
gen() { /usr/bin/python3 "$src/tools/gen_mailbox.py" "$@" 2>/dev/null; }
gen --out "$out/first" --items 600 --folders 6 --contacts 60 --seed 31 --user first --password first \
  || { echo "FAIL: the first store could not be generated"; exit 1; }
gen --out "$out/second" --items 600 --folders 6 --contacts 60 --seed 32 --user second --password second \
  || { echo "FAIL: the second store could not be generated"; exit 1; }
# The generator numbers items alike in every store: the second's ids get a letter of their own,
# so that an item that lands in the wrong destination cannot pass for one of its own.
find "$out/second" -name '*.item' -exec sed -i 's/^id=G-/id=S-/' {} +

run() {  # name, arguments...
  local name=$1
  shift
  mkdir -p "$out/$name"
  GW_STANDIN_STORE=$(winpath "$out/$name") "$src/tools/wine-run.sh" "$host" --engine "$(winpath "$engine")" \
    --log "$(winpath "$out/$name.log")" --reply-timeout $((120 * ${GW_TEST_TIMEOUT_SCALE:-1})) --dest "$(winpath "$out/$name-dest")" \
    --user "$name" --password "$name" --mode Online --address bench.example.test --port 1677 "$@" \
    >"$out/$name.out" 2>&1
}
mkdir -p "$out/first-dest" "$out/second-dest"
run first &
first=$!
run second &
second=$!
# Seen while both run: each has saved items and neither has ended (the test's premise).
saving() { grep -q "Save Status" "$out/$1.log" 2>/dev/null && ! grep -qE "^Saving (Complete|Incomplete)" "$out/$1.log" 2>/dev/null; }
overlap=0
while kill -0 "$first" 2>/dev/null || kill -0 "$second" 2>/dev/null; do
  if [ "$overlap" = 0 ] && saving first && saving second; then overlap=1; fi
  sleep 0.1
done
wait "$first"
rc1=$?
wait "$second"
rc2=$?
[ "$rc1" = 0 ] || { cat "$out/first.out"; fail "first: exit code $rc1"; }
[ "$rc2" = 0 ] || { cat "$out/second.out"; fail "second: exit code $rc2"; }
[ "$overlap" = 1 ] || fail "the two runs were never seen saving at the same time"
for name in first second; do
  /usr/bin/python3 "$here/check_outputs.py" "$out/$name-dest" || fail "$name: output files"
  /usr/bin/python3 "$here/check_sample_mailbox.py" "$out/$name" "$name" "$out/$name-dest" \
    || fail "$name: compared with its store"
  /usr/bin/python3 "$here/check_calendar_contacts.py" "$out/$name" "$name" "$out/$name-dest" \
    || fail "$name: calendar and contacts"
  /usr/bin/python3 "$here/check_items_once.py" "$out/$name" "$name" "$out/$name-dest" \
    || fail "$name: every item once"
  grep -q "^Saving Complete" <(tr -d '\r' <"$out/$name.log" | sed 's/^\xef\xbb\xbf//') || fail "$name: not complete"
done
[ ! -e "$out/bin/Temp" ] || { find "$out/bin/Temp"; fail "the engines left files in their program folder"; }

[ "$failures" = 0 ] && echo "two migrations at once: apart and whole"
exit $((failures > 0))
