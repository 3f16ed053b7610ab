#!/usr/bin/env bash
# The migration log on a disk that fills up (a small tmpfs): the console says so, the exit
# status says so, the lines written before stay, and the migration itself (on another disk)
# is whole. Skipped with a message where the test cannot mount a tmpfs.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?gwmbox-host.exe}
built_engine=${2:?scripted_engine.exe}
run="$here/../../tools/wine-run.sh"
out=$(mktemp -d)
full=$out/fulldisk
trap 'umount "$full" 2>/dev/null; rm -rf "$out"' EXIT
mkdir -p "$out/bin" "$full" "$out/dest"
cp "$built_engine" "$out/bin/scripted_engine.exe"
source "$here/script_support.sh"
if ! mount -t tmpfs -o size=16k tmpfs "$full" 2>/dev/null; then
  echo "SKIP: the disk-full case needs a small tmpfs, and this machine does not let the test mount one"
  exit 0
fi
head -c 12288 /dev/zero >"$full/filler"  # leaves one page for the log
SCRIPTED_ITEMS=120 "$run" "$host" --engine "$(winpath "$out/bin/scripted_engine.exe")" \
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
[ "$failures" = 0 ] && echo "full disk: log loss reported"
exit $((failures > 0))
