#!/usr/bin/env bash
# Drives the gwmbox wizard against the real gwengine and the GroupWise stand-in with the sample
# store, then reads what it wrote with Python's mailbox/email, icalendar and vobject. (The long
# listing on a generated store is run_wizard_long_listing.sh's.)
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../.." && pwd)
driver=${1:?wizard test program}
built_engine=${2:?gwengine.exe}
scripted=${3:?scripted_engine.exe}
store=$src/tests/data/mailstore
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# The engine runs from a copy of this run's own (its Temp folder beside it is emptied on every save).
mkdir -p "$out/bin"
cp "$built_engine" "$out/bin/gwengine.exe"
cp "$scripted" "$out/bin/scripted_engine.exe"
winpath() { echo "Z:${1//\//\\}"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Two mailboxes as the batch file creator writes them; the first cannot log in.
record() {  # mode user password destination
  local tags=("<MODE>" "<USERID>" "<PASSWORD>" "<ADDRESS>" "<PORT>" "<CACHING_MAILBOX_PATH>" "<REMOTE_MAILBOX_PATH>"
    "<COMMANDLINE>" "<REMOTE_USER>" "<REMOTE_PASSWORD>" "<REMOTE_DOMAIN>" "<PSTFILEPATH>" "<IF_ARCHIVE>" "<ARCHIVE_PATH>")
  local values=("$1" "$2" "$3" "gw.example.test" "1677" "<Empty>" "<Empty>" "<Empty>" "<Empty>" "<Empty>" "<Empty>"
    "$4" "NO" "<Empty>")
  for i in "${!tags[@]}"; do printf '%s\r\r\n%s\r\r\n' "${tags[$i]}" "${values[$i]}"; done
  printf '<END>\r\r\n'
}
mkdir -p "$out/jdoe-bad" "$out/tanaka"
{ record Online jdoe wrong "$(winpath "$out/jdoe-bad")"; record Online ktanaka "Kyoto 2009" "$(winpath "$out/tanaka")"; } \
  >"$out/two.gwbat"
GW_STANDIN_STORE=$(winpath "$store") GW_WIZARD_ENGINE=$(winpath "$out/bin/gwengine.exe") \
  GW_SCRIPTED_ENGINE=$(winpath "$out/bin/scripted_engine.exe") GW_WIZARD_OUT=$(winpath "$out") \
  "$src/tools/wine-run.sh" --x11 "$driver" --gtest_filter=-WizardFlow.ALongListing* || fail "wizard driven through its steps"
# The single mailbox: only Mailbox, with the 2012 items (copied to single-first as the first run
# left it); then every date added to the same folder, and every date into a new one: adding to
# the first run's files gives the same messages as a fresh run, none of them twice.
/usr/bin/python3 - "$out/single-first" "$out/single" "$out/single2" <<'PY' || fail "single: output files"
import mailbox, os, sys
def subjects_under(root):
    found = [os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if f.endswith(".mbox")]
    assert found, "no mbox written under %s" % root
    return found, [m["subject"] for p in found for m in mailbox.mbox(p)]
found, subjects = subjects_under(sys.argv[1])
assert not any("Trash" in p or "Calendar" in p for p in found), found
assert "Quarterly figures" in subjects, subjects
assert "Newsletter December" not in subjects, subjects  # dated 2011: outside the range
print("single:", len(subjects), "messages in", [os.path.relpath(p, sys.argv[1]) for p in found])
found2, subjects2 = subjects_under(sys.argv[3])
assert "Newsletter December" in subjects2 and "Quarterly figures" in subjects2, subjects2
print("second run:", len(subjects2), "messages")
added, subjects_added = subjects_under(sys.argv[2])
assert sorted(os.path.relpath(p, sys.argv[2]) for p in added) == sorted(os.path.relpath(p, sys.argv[3]) for p in found2), (added, found2)
assert sorted(map(str, subjects_added)) == sorted(map(str, subjects2)), (subjects_added, subjects2)
print("added to the first run:", len(subjects_added), "messages")
PY
# A long run stopped in its middle: every message written up to the stop is whole.
/usr/bin/python3 - "$out/stopped-bulk" <<'PY' || fail "stopped run: output files"
import mailbox, os, sys
root = sys.argv[1]
found = [os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if f.endswith(".mbox")]
assert found, "no mbox written under %s" % root
expected = int(open(root + ".count").read())
seen = []
for path in found:
    for m in mailbox.mbox(path):
        subject = m["subject"]
        assert subject and subject.startswith("Item "), subject
        index = int(subject.split()[1])
        # The generator's body: 16 + (index * 7919) % 240 lines, the last one whole.
        lines = m.get_payload(decode=True).decode("utf-8").splitlines()
        while lines and not lines[-1]:
            lines.pop()
        assert len(lines) == 16 + (index * 7919) % 240, (subject, len(lines))
        assert lines[-1].endswith("sed do eiusmod.") or lines[-1].endswith("in the mbox file."), (subject, lines[-1])
        seen.append(index)
assert len(seen) == expected, "%d messages read, %d written" % (len(seen), expected)
assert sorted(seen) == list(range(len(seen))), "messages missing or twice"
print("stopped run:", len(seen), "whole messages")
PY
# The run after Advance Options renamed Mailbox's MBOX folder writes under that name.
/usr/bin/python3 - "$out/renamed" <<'PY' || fail "renamed folder: output files"
import mailbox, os, sys
found = [os.path.relpath(os.path.join(d, f), sys.argv[1]) for d, _, fs in os.walk(sys.argv[1]) for f in fs]
assert any(os.path.basename(p) == "Posteingang.mbox" for p in found), found
assert not any(os.path.basename(p) in ("Inbox.mbox", "Mailbox.mbox") for p in found), found
print("renamed folder:", found)
PY
# The batch run that asked for the first mailbox's folders once: its Mailbox alone, all of the second.
/usr/bin/python3 - "$out/batch-anna" "$out/batch-bo" <<'PY' || fail "batch with folder selection: output files"
import mailbox, os, sys
def subjects_under(root):
    found = [os.path.join(d, f) for d, _, fs in os.walk(root) for f in fs if f.endswith(".mbox")]
    return [str(m["subject"]) for p in found for m in mailbox.mbox(p)]
anna, bo = subjects_under(sys.argv[1]), subjects_under(sys.argv[2])
assert "Plan" in anna, anna
assert "Old mail" not in anna and "Root note" not in anna, anna
assert bo == ["Hello Bo"], bo
print("batch with folder selection:", anna, bo)
PY
/usr/bin/python3 "$here/../check_outputs.py" "$out/tanaka" || fail "batch: output files"
/usr/bin/python3 "$here/../check_sample_mailbox.py" "$store" ktanaka "$out/tanaka" || fail "batch: compared with the store"
[ -z "$(ls -A "$out/jdoe-bad" 2>/dev/null)" ] || fail "batch: the mailbox that could not log in has files"
[ "$failures" = 0 ] && echo "PASS" || exit 1
