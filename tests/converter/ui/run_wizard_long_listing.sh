#!/usr/bin/env bash
# The wizard against the real gwengine on a generated mailbox whose one folder holds thousands of
# items, used while it lists (real input under Xvfb).
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../.." && pwd)
driver=${1:?wizard test program}
built_engine=${2:?gwengine.exe}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/bin"
cp "$built_engine" "$out/bin/gwengine.exe"
winpath() { echo "Z:${1//\//\\}"; }
/usr/bin/python3 "$src/tools/gen_mailbox.py" --out "$out/big-store" --items 5000 --folders 5 --contacts 10 --seed 5 \
  --one-folder >/dev/null || exit 1
GW_WIZARD_BIG_STORE=$(winpath "$out/big-store") GW_STANDIN_STORE=$(winpath "$out/big-store") \
  GW_WIZARD_ENGINE=$(winpath "$out/bin/gwengine.exe") GW_WIZARD_OUT=$(winpath "$out") \
  "$src/tools/wine-run.sh" --x11 "$driver" --gtest_filter=WizardFlow.ALongListing*
