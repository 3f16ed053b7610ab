#!/usr/bin/env bash
# "Add" to a destination that holds an earlier run, through real processes (gwmbox-host, gwengine
# and the GroupWise stand-in): a run killed in its middle, and one ended by a full disk (a small
# tmpfs), are each completed by a run that adds to them, after which every item of the store is
# in the destination once (read back with Python's mailbox/email, icalendar and vobject against
# the store). What the killed run left cut short is removed, and so is what its engine left in
# its folder; adding to a whole migration writes nothing.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
host=${1:?gwmbox-host.exe}
built_engine=${2:?gwengine.exe}
out=$(mktemp -d)
full=$out/fulldisk
trap 'umount "$full" 2>/dev/null; rm -rf "$out"' EXIT
source "$here/script_support.sh"
# The process to kill below is found by its copy's path.
own_engine "$built_engine"
/usr/bin/python3 "$src/tools/gen_mailbox.py" --out "$out/store" --items 400 --folders 4 --contacts 60 --seed 21 \
  --user add --password add 2>/dev/null || { echo "FAIL: the store could not be generated"; exit 1; }
export GW_STANDIN_STORE=$(winpath "$out/store")
host_run() {  # name, destination, arguments...
  local name=$1 dest=$2
  shift 2
  mkdir -p "$dest"
  "$src/tools/wine-run.sh" "$host" --engine "$(winpath "$engine")" --log "$(winpath "$out/$name.log")" \
    --reply-timeout $((120 * ${GW_TEST_TIMEOUT_SCALE:-1})) --dest "$(winpath "$dest")" --user add --password add --mode Online \
    --address bench.example.test --port 1677 "$@" >"$out/$name.out" 2>&1
}
whole() {  # name, destination: the migration holds every item of the store once
  /usr/bin/python3 "$here/check_outputs.py" "$2" >/dev/null || fail "$1: output files"
  /usr/bin/python3 "$here/check_sample_mailbox.py" "$out/store" add "$2" || fail "$1: compared with the store"
  /usr/bin/python3 "$here/check_calendar_contacts.py" "$out/store" add "$2" || fail "$1: calendar and contacts"
  /usr/bin/python3 "$here/check_items_once.py" "$out/store" add "$2" || fail "$1: every item once"
}
count() {  # lines of the file that hold the text (0 when there is no file yet)
  local n
  n=$(grep -c "$1" "$2" 2>/dev/null)
  echo "${n:-0}"
}

# 1. A run killed in its middle (once it has written mail and calendar items): the converter and
# its engine end at once.
host_run killed "$out/dest" &
runner=$!
killed=0
calendar_written() { [ "$(find "$out/dest" -name '*.ics' 2>/dev/null | wc -l)" -ge 5 ]; }
if await_during_run "$runner" calendar_written; then
  pkill -9 -f "$(basename "$out").killed\.log" && killed=1
  pkill -9 -f "^[^ ]*$(basename "$out").bin.gwengine\.exe"
fi
wait "$runner"
[ "$killed" = 1 ] || fail "killed: the run was not found running"
# The killed engine's folder is left with its last item's text.
ls "$out/bin/Temp"/*/11comtextjj.t >/dev/null 2>&1 || fail "killed: no item text left by the killed engine"
written_before=$(grep -c $'^\t\tSave Status : Success' "$out/killed.log" | tr -d ' ')
copies_before=$(grep -c $'^\t\tSave Status : Success.*(a copy for group' "$out/killed.log" | tr -d ' ')
# What a kill in the middle of a write leaves: the first part of a message after the last whole
# one, and the first part of a calendar file.
/usr/bin/python3 - "$out/dest" <<'EOF' || fail "killed: the cut files could not be made"
import os, sys
dest = sys.argv[1]
boxes = sorted(os.path.join(d, f) for d, _s, fs in os.walk(dest) for f in fs if f.endswith(".mbox"))
box = max(boxes, key=os.path.getsize)
data = open(box, "rb").read()
last = data.rfind(b"\r\nFrom ") + 2
open(box, "ab").write(data[last:last + (len(data) - last) // 2])
ics = sorted(os.path.join(d, f) for d, _s, fs in os.walk(dest) for f in fs if f.endswith(".ics"))[0]
text = open(ics, "rb").read()
cut = os.path.join(os.path.dirname(ics), "Cut short.ics")
open(cut, "wb").write(text[: len(text) // 2])
open(dest + ".cut", "w").write(box + "\n" + cut + "\n")
EOF
cut_mbox=$(sed -n 1p "$out/dest.cut")
cut_ics=$(sed -n 2p "$out/dest.cut")

# 2. The same mailbox into the same destination, adding: each item once, the cut parts gone.
host_run add "$out/dest" --existing append || { cat "$out/add.out"; fail "add: exit code $?"; }
whole add "$out/dest"
/usr/bin/python3 "$here/check_log.py" "$out/add.log" "Adding to the *" \
  $'\t\tRemoved the end of '"$(winpath "$cut_mbox") (*" $'\t\tSave Status : Already saved... item *' \
  "Saving Complete" || fail "add: log"
grep -q "^Adding to the [0-9]* migrated file(s) already in .*: items found there whole are not written again" \
  "$out/add.log" || fail "add: not said that it adds"
grep -q $'^\t\tRemoved the end of .* bytes): a message an earlier run began and did not finish' "$out/add.log" \
  || fail "add: the cut message is not said removed"
grep -Fq $'\t\tRemoved '"$(winpath "$cut_ics")"': a file an earlier run began and did not finish' "$out/add.log" \
  || fail "add: the cut calendar file is not said removed"
grep -q $'^\t\tSave Status : Already saved... .*: an earlier run wrote it into the destination' "$out/add.log" \
  || fail "add: no item said found again"
[ ! -e "$cut_ics" ] || fail "add: the cut calendar file stays"
# Every item the killed run wrote whole was found (one more when it was killed between writing
# an item and logging it).
already=$(sed -n 's/^Already in the destination (written by an earlier run, not written again): \([0-9]*\)$/\1/p' "$out/add.out")
[ "${already:-0}" -ge $((written_before - copies_before)) ] && [ "${already:-0}" -gt 0 ] \
  || fail "add: $already items found again, the killed run wrote $((written_before - copies_before))"
# The killed engine's folder went with the next engine; this run's engine ended normally.
[ ! -e "$out/bin/Temp" ] || { find "$out/bin/Temp"; fail "add: the killed engine's files were not removed"; }

# 3. Adding to a whole migration writes nothing and changes no file.
snapshot() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 md5sum); }
snapshot "$out/dest" >"$out/before.md5"
host_run again "$out/dest" --existing append || fail "again: exit code $?"
snapshot "$out/dest" >"$out/after.md5"
cmp -s "$out/before.md5" "$out/after.md5" || { diff "$out/before.md5" "$out/after.md5" | head; fail "again: files changed"; }
grep -q "^Items written: 0, partial: 0, failed: 0, skipped: [0-9]*, not attempted: 0$" "$out/again.out" \
  || fail "again: items written ($(grep 'Items written' "$out/again.out"))"

# 4. Mail readers have been at the destination: mutt read two messages of one mailbox file, deleted
# one and synced (its Status, Content-Length and Lines lines on every message it rewrote);
# Dovecot flagged three of another and expunged one (its X-IMAPbase, X-UID, Status, X-Status,
# X-Keywords and Content-Length lines). Adding writes again only the two deleted messages, and
# the log says so; every other message is the item it was.
/usr/bin/python3 - "$out/dest" <<'EOF' || fail "readers: the mailbox files could not be changed"
import os, re, sys
dest = sys.argv[1]
boxes = sorted((os.path.getsize(os.path.join(d, f)), os.path.join(d, f))
               for d, _s, fs in os.walk(dest) for f in fs if f.endswith(".mbox"))
def entries(data):
    starts = [0] + [m.start() + 3 for m in re.finditer(rb"\n\r\nFrom ", data)]
    return [data[a:b] for a, b in zip(starts, starts[1:] + [len(data)])]
def touch(entry, lines):
    end = entry.index(b"\r\n\r\n") + 2
    return entry[:end] + lines(entry[end + 2:]) + entry[end:]
def mutt(box):
    kept = entries(open(box, "rb").read())
    del kept[1]
    out = b"".join(touch(e, lambda body, i=i: b"Status: %s\nContent-Length: %d\nLines: %d\n" % (
        b"RO" if i < 2 else b"O", len(body), body.count(b"\n"))) for i, e in enumerate(kept))
    open(box, "wb").write(out)
def dovecot(box):
    kept = entries(open(box, "rb").read())
    del kept[2]
    out = b""
    for i, e in enumerate(kept):
        base = b"X-IMAPbase: 1765800000 %010d\n" % (len(kept) + 1) if i == 0 else b""
        out += touch(e, lambda body, i=i, base=base: base + b"X-UID: %d\nStatus: %s\n%sX-Keywords:%s\nContent-Length: %d\n" % (
            i + 1, b"RO" if i % 2 else b"O", b"X-Status: F\n" if i < 3 else b"", b" " * 22, len(body)))
    open(box, "wb").write(out)
mutt(boxes[-1][1])
dovecot(boxes[-2][1])
EOF
host_run readers "$out/dest" --existing append || { cat "$out/readers.out"; fail "readers: exit code $?"; }
# (Not check_outputs.py: the readers' lines are not what this program writes.)
/usr/bin/python3 "$here/check_sample_mailbox.py" "$out/store" add "$out/dest" || fail "readers: compared with the store"
/usr/bin/python3 "$here/check_items_once.py" "$out/store" add "$out/dest" || fail "readers: every item once"
grep -q "^Items written: 2, partial: 0, failed: 0, skipped: [0-9]*, not attempted: 0$" "$out/readers.out" \
  || fail "readers: items written ($(grep 'Items written' "$out/readers.out"))"
/usr/bin/python3 "$here/check_log.py" "$out/readers.log" --absent "Removed the end of" \
  $'\t\tWritten into mailbox files of the earlier migration: 2 message(s) they did not hold (deleted there since, or not reached by the earlier run)' \
  "Saving Complete" || fail "readers: log"

# 5. A destination disk that fills up half way: said so, with how to complete the run; with
# space freed, a run that adds to it completes it.
mkdir -p "$full"
if ! mount -t tmpfs -o size=$(( $(du -sk "$out/dest" | cut -f1) / 2 ))k tmpfs "$full" 2>/dev/null; then
  echo "SKIP: the disk-full case needs a small tmpfs, and this machine does not let the test mount one"
else
  host_run full "$full/dest"
  rc=$?
  [ "$rc" = 1 ] || fail "full: exit code $rc, expected 1"
  /usr/bin/python3 "$here/check_log.py" "$out/full.log" $'\t\tSave Status : Fail... *' \
    $'\t\tThe disk is full: free space on it, then run gwmbox-host again with the same destination and --existing append; the items already written are not written again' \
    "Saving Incomplete: some items were not saved: the disk is full; free space on it, then run gwmbox-host again with the same destination and --existing append (the items already there are not written again)" \
    || fail "full: log"
  grep -q $'^\t\tSave Status : Fail... .*: Cannot write Z:.*: the disk is full' "$out/full.log" \
    || fail "full: the failed item is not said to meet a full disk"
  [ "$(count $'\t\tThe disk is full: ' "$out/full.log")" = 1 ] || fail "full: the advice is not said once"
  # What was written is whole: every reader reads it, no item twice.
  /usr/bin/python3 "$here/check_outputs.py" "$full/dest" >/dev/null || fail "full: output files"
  mount -o remount,size=64m "$full" || fail "full: cannot free space"
  host_run full-add "$full/dest" --existing append || { cat "$out/full-add.out"; fail "full-add: exit code $?"; }
  whole full-add "$full/dest"
  grep -q "^Already in the destination (written by an earlier run, not written again): [1-9]" "$out/full-add.out" \
    || fail "full-add: nothing found of the first run"
fi

[ "$failures" = 0 ] && echo "add: killed and disk-full runs completed, each item once"
exit $((failures > 0))
