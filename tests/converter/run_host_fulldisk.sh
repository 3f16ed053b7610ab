#!/usr/bin/env bash
# The migration log on a disk that fills up (a small tmpfs): the console says so, the exit
# status says so, the lines written before stay, and the migration itself (on another disk)
# is whole. Then a read-only disk as the destination and as the log's place. Skipped with a
# message where the test cannot mount a tmpfs.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?gwmbox-host.exe}
built_engine=${2:?scripted_engine.exe}
run="$here/../../tools/wine-run.sh"
out=$(mktemp -d)
full=$out/fulldisk
readonly=$out/readonly
trap 'umount "$full" 2>/dev/null; umount "$readonly" 2>/dev/null; rm -rf "$out"' EXIT
mkdir -p "$full" "$out/dest" "$readonly"
source "$here/script_support.sh"
own_engine "$built_engine" scripted_engine.exe
if ! mount -t tmpfs -o size=16k tmpfs "$full" 2>/dev/null; then
  echo "SKIP: the disk-full case needs a small tmpfs, and this machine does not let the test mount one"
  exit 0
fi
head -c 12288 /dev/zero >"$full/filler"  # leaves one page for the log
SCRIPTED_ITEMS=120 "$run" "$host" --engine "$(winpath "$engine")" \
  --log "$(winpath "$full/full.log")" --dest "$(winpath "$out/dest")" --user bulk --password pw-bulk \
  >"$out/full.out" 2>&1
rc=$?
cat "$out/full.out"
[ "$rc" = 3 ] || { fail "exit code $rc, expected 3"; df -k "$full"; ls -la "$full"; }
grep -q "^gwmbox-host: the migration log .* cannot be written (the disk is full)" "$out/full.out" \
  || fail "not said on the console"
head -c 20 "$full/full.log" 2>/dev/null | grep -q "Saving Mode" || fail "the lines written before are gone"
count=$(/usr/bin/python3 -c 'import mailbox, sys; print(len(mailbox.mbox(sys.argv[1], create=False)))' \
  "$out/dest/Mailbox/Mailbox.mbox" 2>/dev/null)
[ "${count:-0}" -gt 0 ] || fail "no mail migrated"

# A destination disk that is full: the messages cannot be written, and no folder is left with an
# empty .mbox that would pass for a migrated one.
umount "$full" && mount -t tmpfs -o size=16k tmpfs "$full" || fail "cannot mount the full disk again"
mkdir -p "$full/dest/Mailbox" "$full/dest/Trash"
head -c 65536 /dev/zero >"$full/filler" 2>/dev/null  # fills the disk up
"$run" "$host" --engine "$(winpath "$engine")" --log "$(winpath "$out/fulldest.log")" \
  --dest "$(winpath "$full/dest")" --user anna --password pw-anna >"$out/fulldest.out" 2>&1
rc=$?
[ "$rc" = 1 ] || fail "full destination: exit code $rc, expected 1"
grep -q $'^\t\tSave Status : Fail... item "Plan" in Anna Berg\\\\Mailbox\\\\: Cannot write ' "$out/fulldest.log" \
  || { cat "$out/fulldest.log"; fail "full destination: the failed message is not named with its reason"; }
empty=$(find "$full/dest" -name '*.mbox' -size 0)
[ -z "$empty" ] || fail "full destination: empty .mbox files left: $empty"

# A read-only destination: the run goes on, and every item it cannot write fails with its reason;
# not a bad command line.
mount -t tmpfs -o ro,size=16k tmpfs "$readonly" || fail "cannot mount the read-only disk"
"$run" "$host" --engine "$(winpath "$engine")" --log "$(winpath "$out/ro.log")" \
  --dest "$(winpath "$readonly")" --user anna --password pw-anna >"$out/ro.out" 2>&1
rc=$?
cat "$out/ro.out"
[ "$rc" = 1 ] || fail "read-only destination: exit code $rc, expected 1"
/usr/bin/python3 "$here/check_log.py" "$out/ro.log" $'\t\tSave Status : Fail... item *' "Saving Incomplete: *" \
  --absent "Save Status : Success" --absent "Saving Directory" || fail "read-only destination: log"
# The log itself on the read-only disk: said on the console, with its reason, and no log pointed to.
"$run" "$host" --engine "$(winpath "$engine")" --log "$(winpath "$readonly/ro.log")" \
  --dest "$(winpath "$out/dest2")" --user anna --password pw-anna >"$out/rolog.out" 2>&1
rc=$?
cat "$out/rolog.out"
[ "$rc" = 1 ] || fail "read-only log: exit code $rc, expected 1"
grep -q "^gwmbox-host: the migration log .* cannot be created (.*); nothing was migrated" "$out/rolog.out" \
  || fail "read-only log: not said why"
! grep -qi "see the log" "$out/rolog.out" || fail "read-only log: points to a log that does not exist"
! grep -q "^usage:" "$out/rolog.out" || fail "read-only log: taken for a bad command line"

[ "$failures" = 0 ] && echo "full disk: log loss reported"
exit $((failures > 0))
