#!/usr/bin/env bash
# Migrates the sample mailbox end to end through real processes: gwmbox-host, gwengine and
# the GroupWise stand-in with the sample store. The output is read back with Python's
# mailbox/email, icalendar and vobject and compared with the store.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
host=${1:?gwmbox-host.exe}
built_engine=${2:?gwengine.exe}
store=$src/tests/data/mailstore
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$here/script_support.sh"
# The engine's Temp folder, emptied on every save and deleted on close, is this run's alone.
own_engine "$built_engine"
export GW_STANDIN_STORE=$(winpath "$store")
run() {  # name, expected exit code, arguments...
  local name=$1 want=$2
  shift 2
  "$here/../../tools/wine-run.sh" "$host" --engine "$(winpath "$engine")" --log "$(winpath "$out/$name.log")" \
    --reply-timeout $((120 * ${GW_TEST_TIMEOUT_SCALE:-1})) "$@"
  local rc=$?
  [ "$rc" = "$want" ] || fail "$name: exit code $rc, expected $want"
}

mkdir -p "$out/jdoe" "$out/tanaka"
run jdoe 0 --dest "$(winpath "$out/jdoe")" --user jdoe --password 'Secret#1' --mode Online \
  --address gw.example.test --port 1677
/usr/bin/python3 "$here/check_outputs.py" "$out/jdoe" "$here/expect_jdoe.json" || fail "jdoe: output files"
/usr/bin/python3 "$here/check_sample_mailbox.py" "$store" jdoe "$out/jdoe" || fail "jdoe: compared with the store"
/usr/bin/python3 "$here/check_log.py" "$out/jdoe.log" "Saving Mode: Single File " "Successfull logon to MBox" \
  "Sending Request to Create folder (MBOX) : John Doe\\Mailbox\\" \
  $'\t\tSave Status : Success... item "Quarterly figures" (GroupWise id M-0001) in John Doe\\Mailbox\\' \
  "Saving Complete" \
  --absent "Fail" || fail "jdoe: log"

# Events, to-dos and cards against the store; a second run of the same mailbox gives the same UIDs.
mkdir -p "$out/jdoe-again"
run jdoe-again 0 --dest "$(winpath "$out/jdoe-again")" --user jdoe --password 'Secret#1' --mode Online \
  --address gw.example.test --port 1677
/usr/bin/python3 "$here/check_calendar_contacts.py" "$store" jdoe "$out/jdoe" "$out/jdoe-again" \
  || fail "jdoe: calendar and contacts"
# The contacts folder's book is also among the address books: its second copy is named in the log.
/usr/bin/python3 "$here/check_log.py" "$out/jdoe-again.log" \
  $'\t\tAddress book Frequent Contacts: written again here; it was already written to *' || fail "jdoe: second copy"

# A batch of two mailboxes, the first with a wrong password.
printf 'Online\tjdoe\twrong\tgw.example.test\t1677\t\t\t\t\t\t\t%s\tNO\t\nOnline\tktanaka\tKyoto 2009\tgw.example.test\t1677\t\t\t\t\t\t\t%s\tNO\t\n' \
  "$(winpath "$out/jdoe-bad")" "$(winpath "$out/tanaka")" >"$out/batch.txt"
run batch 1 --batch "$(winpath "$out/batch.txt")" --no-retry
/usr/bin/python3 "$here/check_outputs.py" "$out/tanaka" || fail "batch: output files"
/usr/bin/python3 "$here/check_sample_mailbox.py" "$store" ktanaka "$out/tanaka" || fail "batch: compared with the store"
/usr/bin/python3 "$here/check_calendar_contacts.py" "$store" ktanaka "$out/tanaka" || fail "batch: calendar and contacts"
/usr/bin/python3 "$here/check_log.py" "$out/batch.log" "User Id :jdoe" "Password : ****" "Fail to Login GroupWise" \
  "User Id :ktanaka" "Received Information of folders: Done" "Saving Incomplete: 1 of 2 mailboxes failed: 1. jdoe (could not be logged in to)" --absent "Saving Complete" --absent "Kyoto" \
  || fail "batch: log"
# The fault store: an item with a missing attachment and one with attached messages nested too
# deep are migrated with the rest and logged as partial; hostile attachment names, an empty
# attachment, a NUL in the body and an item without any date come through.
mkdir -p "$out/fx"
GW_STANDIN_STORE=$(winpath "$src/tests/engine/export/faultstore") run fx 1 --dest "$(winpath "$out/fx")" \
  --user fx --password fx --address fx.example.test
/usr/bin/python3 "$here/check_fault_migration.py" "$out/fx" || fail "fx: migrated messages"
/usr/bin/python3 "$here/check_log.py" "$out/fx.log" \
  $'\t\tSave Status : Partial... item "Missing attachment" (GroupWise id FX-02) in Fault Examples\\Mailbox\\: attachment "missing.txt" could not be saved: *' \
  $'\t\tSave Status : Success... item "Hostilenames" (GroupWise id FX-04) in Fault Examples\\Mailbox\\' \
  $'\t\tSave Status : Partial... item "Deeply nested" (GroupWise id FX-05) in Fault Examples\\Mailbox\\: an attached message nested more than 40 levels deep was left out*' \
  $'\t\tSkipped 1 item(s) of Fault Examples\\Mailbox\\: *' "Saving Complete" || fail "fx: log"

# An error thrown by the client while one item is exported fails that item alone, with the
# reason: the items after it are still migrated and nothing of it passes for left out.
mkdir -p "$out/fx-throw"
GW_STANDIN_STORE=$(winpath "$src/tests/engine/export/faultstore") GW_STANDIN_THROW="Message:FX-03:BodyText" \
  run fx-throw 1 --dest "$(winpath "$out/fx-throw")" --user fx --password fx --address fx.example.test
/usr/bin/python3 "$here/check_log.py" "$out/fx-throw.log" \
  $'\t\tSave Status : Partial... item "Missing attachment" (GroupWise id FX-02) in Fault Examples\\Mailbox\\: *' \
  $'\t\tSave Status : Fail... item (GroupWise id FX-03) in Fault Examples\\Mailbox\\: the GroupWise engine could not export the item (the item\'s export ended on an error: GroupWise stand-in: injected error in Message.BodyText)' \
  $'\t\tSave Status : Success... item "Hostilenames" (GroupWise id FX-04) in Fault Examples\\Mailbox\\' \
  $'\t\tSave Status : Partial... item "Deeply nested" (GroupWise id FX-05) in Fault Examples\\Mailbox\\: *' \
  $'\t\tSkipped 1 item(s) of Fault Examples\\Mailbox\\: *' \
  "Saving Incomplete: some items were not saved" \
  --absent "Skipped 2" --absent "walk ended early" --absent "Saving Complete" || fail "fx-throw: log"
# The folder's collection itself throws at its fourth entry: that entry is reported not
# migrated, the entries after it are migrated, and the run is not complete.
mkdir -p "$out/fx-broken"
GW_STANDIN_STORE=$(winpath "$src/tests/engine/export/faultstore") GW_STANDIN_THROW="Messages:FX-MAILBOX:Item#4" \
  run fx-broken 1 --dest "$(winpath "$out/fx-broken")" --user fx --password fx --address fx.example.test
/usr/bin/python3 "$here/check_log.py" "$out/fx-broken.log" \
  $'\t\tSave Status : Partial... item "Missing attachment" (GroupWise id FX-02) in Fault Examples\\Mailbox\\: *' \
  $'\t\tSave Status : Fail... item in Fault Examples\\Mailbox\\: the GroupWise engine could not export the item (the GroupWise client could not read entry 4 of the folder\'s 6: GroupWise stand-in: injected error in Messages.Item)' \
  $'\t\tSave Status : Success... item "Hostilenames" (GroupWise id FX-04) in Fault Examples\\Mailbox\\' \
  $'\t\tSave Status : Partial... item "Deeply nested" (GroupWise id FX-05) in Fault Examples\\Mailbox\\: *' \
  "Saving Incomplete: some items were not saved" \
  --absent "Saving Complete" || fail "fx-broken: log"

[ "$failures" = 0 ] && echo "sample mailbox migrated OK"
exit $((failures > 0))
