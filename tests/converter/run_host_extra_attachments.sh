#!/usr/bin/env bash
# Migrates extrastore/ end to end (gwmbox-host, gwengine, the GroupWise stand-in): attachments that
# items carry beside their MIME source reach the migrated messages, without duplicates of those the
# source already has.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?gwmbox-host.exe}
built_engine=${2:?gwengine.exe}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/xa"
source "$here/script_support.sh"
own_engine "$built_engine"
export GW_STANDIN_STORE=$(winpath "$here/extrastore")
"$here/../../tools/wine-run.sh" "$host" --engine "$(winpath "$engine")" --log "$(winpath "$out/xa.log")" \
  --reply-timeout $((120 * ${GW_TEST_TIMEOUT_SCALE:-1})) --dest "$(winpath "$out/xa")" --user xa --password xa --address xa.example.test >"$out/xa.out" 2>&1
rc=$?
# The Fidelity folder lists an entry whose item cannot be read: the run is not a clean one.
[ "$rc" = 1 ] || fail "gwmbox-host exit code $rc, expected 1"
/usr/bin/python3 "$here/check_extra_attachments.py" "$here/extrastore" "$out/xa" || { find "$out/xa"; fail "output files"; }
# The unreadable entry is a failure, named by its place, and not something the filters left out.
/usr/bin/python3 "$here/check_log.py" "$out/xa.log" \
  "Sending Request to Create folder (MBOX) : Extra Attachments\\Fidelity\\" \
  $'\t\tSave Status : Success... item "Source text wins: Привет" (GroupWise id XA-F1) in Extra Attachments\\Fidelity\\' \
  $'\t\tSave Status : Success... item "Attachments without names" (GroupWise id XA-F2) in Extra Attachments\\Fidelity\\' \
  $'\t\tSave Status : Fail... item in Extra Attachments\\Fidelity\\: the GroupWise engine could not export the item (the GroupWise client could not read entry 3 of the folder\'s 4)' \
  $'\t\tSave Status : Success... item "Source with an unnamed file beside it" (GroupWise id XA-F4) in Extra Attachments\\Fidelity\\' \
  "Saving Incomplete: some items were not saved" --absent "Saving Complete" --absent "Skipped" || { cat "$out/xa.log"; fail "log"; }
grep -q "Items written: 8, partial: 0, failed: 1, skipped: 0, not attempted: 0" "$out/xa.out" || fail "item count"

# Without contacts: the address book is still reached, and nothing of it is exported (its record
# counts no items, so nothing is said to be left out).
mkdir -p "$out/nocontacts"
"$here/../../tools/wine-run.sh" "$host" --engine "$(winpath "$engine")" --log "$(winpath "$out/nc.log")" \
  --reply-timeout $((120 * ${GW_TEST_TIMEOUT_SCALE:-1})) --dest "$(winpath "$out/nocontacts")" --user xa --password xa --address xa.example.test \
  --items mail,calendar,tasks >"$out/nc.out" 2>&1
/usr/bin/python3 "$here/check_log.py" "$out/nc.log" \
  "Sending Request to Create folder (MBOX) : All AddressBook Contacts\\Friends\\" --absent "Skipped" \
  || { cat "$out/nc.log"; fail "no-contacts log"; }
grep -q "Items written: 6, partial: 0, failed: 1, skipped: 0, not attempted: 0" "$out/nc.out" || fail "no-contacts count"
[ "$failures" = 0 ] && echo "attachments beside the MIME source migrated OK"
exit $((failures > 0))
