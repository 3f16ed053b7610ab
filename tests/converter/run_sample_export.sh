#!/usr/bin/env bash
# Exports the hand-made items under Wine and checks the files with Python's readers.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:?export_samples.exe}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
source "$here/script_support.sh"
# A zone with daylight saving time: dates of either season keep their own offset.
export GW_TZ=Europe/Berlin
"$here/../../tools/wine-run.sh" "$exe" "$(winpath "$out/dest")" "$(winpath "$out/scratch")"
ls -R "$out/dest"
/usr/bin/python3 "$here/check_outputs.py" "$out/dest" "$here/expect_samples.json"  # items' times are that zone's
# The numbered names and the folder-named files.
for f in "Calendar/Weekly, sync; review.ics" "Calendar/Weekly, sync; review(1).ics" "Calendar/Calendar.ics" \
         "Calendar/.._.._evil.ics" "All AddressBook Contacts/FRIENDS/Åsa.VCF" \
         "All AddressBook Contacts/FRIENDS/Åsa(1).VCF" "All AddressBook Contacts/FRIENDS/_CON.VCF" \
         "All AddressBook Contacts/FRIENDS/All AddressBook ContactsFRIENDS.VCF"; do
  [ -f "$out/dest/$f" ] || { echo "FAIL: missing $f"; exit 1; }
done
echo "sample export OK"
