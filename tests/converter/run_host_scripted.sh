#!/usr/bin/env bash
# Runs gwmbox-host against the scripted engine through real processes and window messages:
# a single mailbox, a batch with a failing login and a folder filter, engines that never
# show a window, lose it midway or never answer, and a cancelled filter. Output files are checked with
# Python's readers, the migration log line by line.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
host=${1:?gwmbox-host.exe}
built_engine=${2:?scripted_engine.exe}
run="$here/../../tools/wine-run.sh"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$here/script_support.sh"
# The host also uses the engine's Temp folder; a left-over engine is surely this run's.
own_engine "$built_engine" scripted_engine.exe
engine_running() { ps -eo args | grep -F "$(winpath "$engine")" | grep -qv grep; }
no_engine_left() {
  # The host waits for its engine to end before it exits; the poll only bounds Wine's own
  # bookkeeping of the ended process.
  local i
  for i in $(seq $((50 * ${GW_TEST_TIMEOUT_SCALE:-1}))); do engine_running || return 0; sleep 0.2; done
  fail "$1: an engine process is still running"
}
host_run() {  # name, expected exit code, arguments...
  local name=$1 want=$2
  shift 2
  "$run" "$host" --engine "$(winpath "$engine")" --log "$(winpath "$out/$name.log")" "$@" >"$out/$name.out" 2>&1
  local rc=$?
  cat "$out/$name.out"
  [ "$rc" = "$want" ] || fail "$name: exit code $rc, expected $want"
  no_engine_left "$name"
}

# 1. One mailbox, well-known folders renamed.
mkdir -p "$out/single"
host_run single 0 --dest "$(winpath "$out/single")" --user anna --password pw-anna --mode Online --rename
/usr/bin/python3 "$here/check_outputs.py" "$out/single" "$here/expect_scripted_single.json" || fail "single: output files"
/usr/bin/python3 "$here/check_log.py" "$out/single.log" \
  "Saving Mode: Single File " "Saving Type: MBOX" "Login successfull ...." "Successfull logon to MBox" \
  "Sending Request to Create folder (MBOX) : Anna Berg\\Mailbox\\" \
  "Sending Request to GroupWise , for email item to save " \
  $'\t\tSave Status : Success... item "Plan" in Anna Berg\\Mailbox\\' \
  $'\t\tSave Status : Success... item "Привет" in Anna Berg\\Mailbox\\' \
  "Sending Request to Create folder (MBOX) : Anna Berg\\Mailbox\\Дела <1>\\" \
  "Sending Request to Create folder (MBOX) : Trash\\" "Saving Complete" \
  --absent "Fail" || fail "single: log"
grep -q "Items written: 9, partial: 0, failed: 0, skipped: 0, not attempted: 0" "$out/single.out" \
  || fail "single: item count"
grep -q "^Migrated: 6 mail, 1 calendar items, 1 tasks, 1 contacts" "$out/single.out" || fail "single: counts by kind"
grep -q "^  Anna Berg\\\\Mailbox\\\\: 1 of 2 items (.* items/s)" "$out/single.out" || fail "single: progress"

# 1b. The same mailbox into the same folder again: refused unless told to add or to replace;
# the earlier log lines stay.
mbox_count() {
  /usr/bin/python3 -c 'import mailbox, sys; print(len(mailbox.mbox(sys.argv[1], create=False)))' "$1"
}
before=$(md5sum "$out/single/Inbox/Inbox.mbox")
cp "$out/single.log" "$out/again.log"
host_run again 1 --dest "$(winpath "$out/single")" --user anna --password pw-anna --mode Online --rename
grep -q "already holds 8 migrated file(s) of an earlier migration; nothing was written" "$out/again.out" \
  || fail "again: no clear refusal"
[ "$before" = "$(md5sum "$out/single/Inbox/Inbox.mbox")" ] || fail "again: a refused run changed the .mbox"
/usr/bin/python3 "$here/check_log.py" "$out/again.log" "Saving Complete" "Saving Directory already holds 8 *" \
  || fail "again: log"
host_run append 0 --dest "$(winpath "$out/single")" --user anna --password pw-anna --mode Online --rename \
  --existing append
[ "$(mbox_count "$out/single/Inbox/Inbox.mbox")" = 4 ] || fail "append: Inbox.mbox should hold both runs"
grep -q "^Adding to the 8 migrated file(s) already in " "$out/append.log" || fail "append: log"
host_run replace 0 --dest "$(winpath "$out/single")" --user anna --password pw-anna --mode Online --rename \
  --existing replace
/usr/bin/python3 "$here/check_outputs.py" "$out/single" "$here/expect_scripted_single.json" || fail "replace: output files"

# 1c. The command line: help, and an option without its value.
host_run help 0 --help
grep -q "^usage: gwmbox-host" "$out/help.out" || fail "help: no usage"
host_run novalue 2 --user anna --dest
grep -q "^gwmbox-host: --dest needs a value" "$out/novalue.out" || fail "novalue: no clear message"
host_run novalue2 2 --dest --user anna
grep -q "^gwmbox-host: --dest needs a value" "$out/novalue2.out" || fail "novalue2: no clear message"
# A log named after a device would swallow every line: refused before anything is migrated.
"$run" "$host" --engine "$(winpath "$engine")" --log "$(winpath "$out")\\nul.log" --dest "$(winpath "$out/devlog")" \
  --user anna --password pw-anna >"$out/devlog.out" 2>&1
rc=$?
[ "$rc" = 1 ] || fail "device log: exit code $rc, expected 1"
grep -q "^gwmbox-host: the migration log .*nul.log names a device, not a file; nothing was migrated" "$out/devlog.out" \
  || { cat "$out/devlog.out"; fail "device log: not said why"; }
[ ! -e "$out/devlog" ] || fail "device log: something was migrated"

# 2. A batch of three: the second login fails; folders named Old are left out; root dropped.
mkdir -p "$out/batch/anna" "$out/batch/bad" "$out/batch/bo"
{
  printf 'Online\tanna\tpw-anna\tgw.example.test\t1677\t\t\t\t\t\t\t%s\tNO\t\n' "$(winpath "$out/batch/anna")"
  printf 'Online\tanna\twrong\tgw.example.test\t1677\t\t\t\tshare\tsharepw\t\t%s\tNO\t\n' "$(winpath "$out/batch/bad")"
  printf 'Caching Mailbox Path\tbo\tpw-bo\t\t\tC:\\\\cache\t\t\t\t\t\t%s\tyes\tC:\\\\arch\n' "$(winpath "$out/batch/bo")"
} >"$out/batch.txt"
host_run batch 1 --batch "$(winpath "$out/batch.txt")" --folder-mode 2 --filter exclude --filter-names Old --drop-root
/usr/bin/python3 "$here/check_outputs.py" "$out/batch" "$here/expect_scripted_batch.json" || fail "batch: output files"
/usr/bin/python3 "$here/check_log.py" "$out/batch.log" \
  "Saving Mode: Multiple files " "Login Mode :Online" "User Id :anna" "Password : ****" "Ip Address :gw.example.test" \
  "Port No :1677" "Caching Mailbox Path :<Empty>" "Remote User Password : <Empty>" "Save Archive :NO" \
  "Sending Request to get folder information" "Folder Found :Anna Berg\\Mailbox\\Old\\" \
  "Received Information of folders: Done" "Saving Type: MBOX" "Successfull logon to MBox" \
  "Sending Request to Create folder (MBOX) : Anna Berg\\Mailbox\\" $'\t\tSave Status : Success... item*' \
  "User Id :anna" "Password : ****" "Remote User Name : share" "Remote User Password :  ****" \
  "Fail to Login GroupWise" \
  "Login Mode :Caching Mailbox Path" "User Id :bo" "Caching Mailbox Path :C:\\\\cache" "Save Archive :yes" \
  "Folder Found :Bo Ek\\Mailbox\\" "Sending Request to Create folder (MBOX) : Bo Ek\\Mailbox\\" \
  $'\t\tSave Status : Success... item*' "Saving Incomplete: 1 of 3 mailboxes failed: 2. anna (could not be logged in to)" \
  --absent "Saving Complete" --absent "pw-anna" --absent "sharepw" --absent "wrong" --absent "Create folder (MBOX) : Anna Berg\\Mailbox\\Old" \
  || fail "batch: log"

# 3. Engines whose window never appears: each mailbox ends, the batch finishes, and does not
# call itself complete.
SCRIPTED_NO_WINDOW=1 host_run nowindow 1 --batch "$(winpath "$out/batch.txt")"
/usr/bin/python3 "$here/check_log.py" "$out/nowindow.log" "User Id :anna" "Can not communicate with service" \
  "Some error occoured while saving" "User Id :bo" "Can not communicate with service" \
  "Saving Incomplete: 3 of 3 mailboxes failed: 1. anna (its GroupWise engine could not be started); 2. anna (its GroupWise engine could not be started); 3. bo (its GroupWise engine could not be started)" \
  --absent "Saving Complete" || fail "nowindow: log"

# 4. An engine whose window goes away after it took bo's first save request, without a reply:
# the host's watch on the window ends bo's mailbox with an error, the batch still finishes, and
# the mailbox saved before it is complete.
mkdir -p "$out/vanish/anna" "$out/vanish/bad" "$out/vanish/bo"
sed 's/\\batch\\/\\vanish\\/' "$out/batch.txt" >"$out/vanish.txt"
SCRIPTED_VANISH=1 host_run vanish 1 --batch "$(winpath "$out/vanish.txt")" --folder-mode 2 --filter exclude \
  --filter-names Old --drop-root
/usr/bin/python3 "$here/check_outputs.py" "$out/vanish/anna" || fail "vanish: output files"
for f in Mailbox/Mailbox.mbox "Mailbox/Дела _1_/MailboxДела _1_.mbox" Trash/Trash.mbox FRIENDS/Cia.VCF; do
  [ -f "$out/vanish/anna/$f" ] || fail "vanish: anna's $f missing"
done
/usr/bin/python3 "$here/check_log.py" "$out/vanish.log" "User Id :anna" "Successfull logon to MBox" \
  "User Id :bo" "Received Information of folders: Done" "Sending Request to Create folder (MBOX) : Bo Ek\\Mailbox\\" \
  "Some error occoured while saving" \
  "Saving Incomplete: 2 of 3 mailboxes failed: 2. anna (could not be logged in to); 3. bo (the GroupWise engine ended or stopped answering)" \
  --absent "Saving Complete" || fail "vanish: log"

# 5. An engine that takes the login and never answers is given up after the reply timeout.
mkdir -p "$out/silent"
host_run silent 1 --dest "$(winpath "$out/silent")" --user silent --password x --reply-timeout 2
/usr/bin/python3 "$here/check_log.py" "$out/silent.log" "No answer from the GroupWise engine for 2 seconds: it is ended" \
  "Some error occoured while saving" "Saving Incomplete: *" --absent "Saving Complete" || fail "silent: log"

# 5b. An engine that hangs in a save (it takes no message any more) is ended after the reply
# timeout, without waiting on a close it cannot take; the folders it never reached are counted.
mkdir -p "$out/hung"
host_run hung 1 --dest "$(winpath "$out/hung")" --user hung --password pw-hung --reply-timeout 2
/usr/bin/python3 "$here/check_log.py" "$out/hung.log" "Sending Request to Create folder (MBOX) : Anna Berg\\" \
  "No answer from the GroupWise engine for 2 seconds: it is ended" $'\t\tNot attempted: 9 item(s) *' \
  "Some error occoured while saving" "Saving Incomplete: *" --absent "Saving Complete" || fail "hung: log"
grep -q "not attempted: 9" "$out/hung.out" || fail "hung: summary"

# 6. A cancelled include/exclude choice stops the run before any folder is saved.
host_run cancel 1 --batch "$(winpath "$out/batch.txt")" --folder-mode 2 --filter cancel --existing append
/usr/bin/python3 "$here/check_log.py" "$out/cancel.log" "Successfull logon to MBox" "Some error occoured while saving" \
  --absent "Create folder" --absent "Saving Complete" || fail "cancel: log"

# 7. A folder whose name holds a NUL character keeps its place and its items; the log says what
# the name held, not that the path was too long. Creation texts that name no date are left out
# of the messages, and their items' status lines say so.
mkdir -p "$out/oddname"
host_run oddname 0 --dest "$(winpath "$out/oddname")" --user nul --password pw-nul
/usr/bin/python3 "$here/check_log.py" "$out/oddname.log" \
  $'\t\tSave Status : Success... item "Zero date" in Nul Box\\: its creation date "0000-00-00 00:00" is not a valid date and was left out' \
  $'\t\tSave Status : Success... item "Bad date" in Nul Box\\: its creation date "2012-13-45 25:61" is not a valid date and was left out' \
  || fail "invalid dates: log"
/usr/bin/python3 - "$out/oddname" <<'PY' || fail "invalid dates: a date was invented"
import glob, mailbox, os, sys
# Only the folder below the output folder counts: the scratch folder's own name may hold "Bad".
boxes = [b for b in glob.glob(sys.argv[1] + '/**/*.mbox', recursive=True) if 'Bad' not in os.path.relpath(b, sys.argv[1])]
msgs = [m for b in boxes for m in mailbox.mbox(b, create=False)]
dated = {str(m['Subject']): m['Date'] for m in msgs}
sys.exit(0 if sorted(dated) == ['Bad date', 'Zero date'] and not any(dated.values()) else print(dated) or 1)
PY
odd=$'Nul Box\\Mailbox\\Bad\xef\xbf\xbdName\\'  # the NUL shown as U+FFFD, in UTF-8
/usr/bin/python3 "$here/check_log.py" "$out/oddname.log" "Sending Request to Create folder (MBOX) : $odd" \
  $'\t\tThe folder\'s name holds a NUL character, written as \xef\xbf\xbd: '"$odd" \
  $'\t\tSave Status : Success... item "In the odd folder" in '"$odd" \
  "Saving Complete" --absent "1,000 characters" --absent "Fail" || fail "nul: log"
grep -q "Items written: 3, partial: 0, failed: 0, skipped: 0, not attempted: 0" "$out/oddname.out" || fail "nul: count"
nulbox=$(find "$out/oddname" -path "$out/oddname/*Bad*" -name '*.mbox' | head -1)
[ -n "$nulbox" ] && [ "$(mbox_count "$nulbox")" = 1 ] || fail "nul: the folder's message is not migrated ($nulbox)"

[ "$failures" = 0 ] && echo "scripted engine runs OK"
exit $((failures > 0))
