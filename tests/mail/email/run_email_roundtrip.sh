#!/usr/bin/env bash
# Prepares the round-trip inputs, runs the edit program (under Wine for a
# Windows build) and checks every saved message with Python's email package.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:?email_roundtrip program}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/in" "$work/out"
cases=$(/usr/bin/python3 "$here/check_email_roundtrip.py" prepare "$work/in")
if [[ "$exe" == *.exe ]]; then
  "$here/../../../tools/wine-run.sh" "$exe" "Z:${work//\//\\}\\in" "Z:${work//\//\\}\\out" $cases
else
  "$exe" "$work/in" "$work/out" $cases
fi
/usr/bin/python3 "$here/check_email_roundtrip.py" verify "$work/in" "$work/out"
