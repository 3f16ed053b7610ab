#!/usr/bin/env bash
# Two starts of gwmbox from a folder of their own, with a batch file creator beside it.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../../.." && pwd)
probe=${1:?instance_probe.exe}
gwmbox=${2:?gwmbox.exe}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
mkdir -p "$out/bin"
cp "$gwmbox" "$out/bin/gwmbox.exe"
: >"$out/bin/gwbatch.exe"
"$src/tools/wine-run.sh" "$probe" "Z:${out//\//\\}\\bin\\gwmbox.exe"
