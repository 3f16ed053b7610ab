#!/usr/bin/env bash
# The road's awkward cases through real processes (gwmbox-host, gwengine and the GroupWise
# stand-in): a folder whose name holds a NUL, items without a valid date, an all-LF message whose
# parts that are no text must keep their bytes, messages whose content the item's text must not
# replace (check_road_edges.py), items whose files are missing, and the counts of a run whose
# engine is killed.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
host=${1:?gwmbox-host.exe}
built_engine=${2:?gwengine.exe}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$here/script_support.sh"
# The process to kill below is found by its copy's path.
own_engine "$built_engine"
host_run() {  # name, store, user, address, arguments...
  local name=$1 store=$2 user=$3 address=$4
  shift 4
  mkdir -p "$out/$name"
  GW_STANDIN_STORE=$(winpath "$store") "$src/tools/wine-run.sh" "$host" --engine "$(winpath "$engine")" \
    --log "$(winpath "$out/$name.log")" --reply-timeout $((120 * ${GW_TEST_TIMEOUT_SCALE:-1})) --dest "$(winpath "$out/$name")" --user "$user" \
    --password "$user" --mode Online --address "$address" --port 1677 "$@" >"$out/$name.out"
}

# Exit code 1: two items are partial (their files are missing).
host_run edge "$here/edgestore" edge edge.example.test
rc=$?
[ "$rc" = 1 ] || fail "edge: exit code $rc, expected 1"
nul=$'Edge Cases\\Odd\xef\xbf\xbdName\\'
/usr/bin/python3 "$here/check_log.py" "$out/edge.log" \
  $'\t\tThe folder\'s name holds a NUL character, written as \xef\xbf\xbd: '"$nul" \
  $'\t\tSave Status : Success... item "Filed under an odd name" (GroupWise id E-ODD-1) in '"$nul" \
  --absent "*1,000 characters*" || fail "edge: NUL folder in the log"
for n in 1 2 3 4 5; do
  /usr/bin/python3 "$here/check_log.py" "$out/edge.log" \
    $'\t\tSave Status : Success... item "Bad date '$n$'" (GroupWise id E-DATE-'$n$') in Edge Cases\\Mailbox\\: it has no valid creation date, so its date was left out' \
    || fail "edge: the note on bad date $n"
done
/usr/bin/python3 "$here/check_road_edges.py" "$out/edge" || fail "edge: migrated messages"
# An item whose attachment's or MIME source's file is missing is partial, and its line names the file.
/usr/bin/python3 "$here/check_log.py" "$out/edge.log" \
  $'\t\tSave Status : Partial... item "Scan that went missing" (GroupWise id E-GONE-1) in Edge Cases\\Content\\: attachment "Scan 0412.pdf" could not be saved: *' \
  $'\t\tSave Status : Partial... item "Source that went missing" (GroupWise id E-GONE-2) in Edge Cases\\Content\\: the MIME source "Mime.822" could not be saved: *' \
  || fail "edge: the lines of items whose files are missing"
for file in scan-0412.pdf gone.eml; do
  grep -aqF "\\Content\\files\\$file of the attachment is missing" "$out/edge.log" \
    || fail "edge: no line names the missing $file"
done
# The book's group Pair has no item of its own (only a group held by a group has one): its entry is
# counted as left out.
grep -q "Items written: 21, partial: 2, failed: 0, skipped: 1, not attempted: 0" "$out/edge.out" \
  || fail "edge: counts ($(grep 'Items written' "$out/edge.out"))"
grep -q "Group member cards written again: 2" "$out/edge.out" || fail "edge: member copies"

# A killed engine: what was written and what was not attempted add up to a full run's folder items
# (an address book's record gives no count, so its contacts are not counted before they are read).
/usr/bin/python3 "$src/tools/gen_mailbox.py" --out "$out/big" --items 400 --folders 3 --contacts 120 --seed 5 \
  --user big --password big 2>/dev/null || { echo "FAIL: the store could not be generated"; exit 1; }
host_run full "$out/big" big bench.example.test || fail "full: exit code $?"
totals() {  # the counts of a run's output, summed with not attempted
  sed -n 's/^Items written: \([0-9]*\), partial: \([0-9]*\), failed: \([0-9]*\), skipped: \([0-9]*\), not attempted: \([0-9]*\)$/\1 \2 \3 \4 \5/p' "$1"
}
read -r w p f s n < <(totals "$out/full.out")
full=$((w + p + f + s))
[ "${n:-1}" = 0 ] && [ "$full" -gt 400 ] || fail "full: counts ($(grep 'Items written' "$out/full.out"))"
grep -q "Group member cards written again: [1-9]" "$out/full.out" || fail "full: no group member cards"
host_run killed "$out/big" big bench.example.test &
runner=$!
# Killed as soon as the first item is saved: the rest of the mail and every address book remain.
killed=0
first_item_saved() { grep -q "Save Status" "$out/killed.log" 2>/dev/null; }
if await_during_run "$runner" first_item_saved; then
  pkill -9 -f "^[^ ]*$(basename "$out").bin.gwengine\.exe" && killed=1
fi
wait "$runner"
[ "$killed" = 1 ] || fail "killed: the engine was not found running"
contacts() { sed -n 's/^Migrated: .* tasks, \([0-9]*\) contacts$/\1/p' "$1"; }
read -r w p f s n < <(totals "$out/killed.out")
[ "${n:-0}" -gt 0 ] || fail "killed: nothing left not attempted ($(grep 'Items written' "$out/killed.out"))"
# The groups of the books that no group holds are counted as left out of their books.
book_skips() {
  sed -n 's/^\t\tSkipped \([0-9]*\) item(s) of All AddressBook Contacts\\.*/\1/p' "$1" | awk '{s += $1} END {print s + 0}'
}
fc=$(( $(contacts "$out/full.out") + $(book_skips "$out/full.log") ))
kc=$(( $(contacts "$out/killed.out") + $(book_skips "$out/killed.log") ))
[ $((w + p + f + s + n - ${kc:-0})) = $((full - ${fc:-0})) ] \
  || fail "killed: $((w + p + f + s - ${kc:-0})) done + $n not attempted, a full run has $((full - ${fc:-0})) folder items"

[ "$failures" = 0 ] && echo "road edge cases OK"
exit $((failures > 0))
