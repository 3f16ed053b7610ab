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
# A copy of the engine: its Temp folder beside the exe is this run's alone.
mkdir -p "$out/bin" "$out/xa"
cp "$built_engine" "$out/bin/gwengine.exe"
source "$here/script_support.sh"
export GW_STANDIN_STORE=$(winpath "$here/extrastore")
"$here/../../tools/wine-run.sh" "$host" --engine "$(winpath "$out/bin/gwengine.exe")" --log "$(winpath "$out/xa.log")" \
  --reply-timeout 120 --dest "$(winpath "$out/xa")" --user xa --password xa --address xa.example.test
rc=$?
[ "$rc" = 0 ] || { echo "FAIL: gwmbox-host exit code $rc"; cat "$out/xa.log"; exit 1; }
/usr/bin/python3 "$here/check_extra_attachments.py" "$here/extrastore" "$out/xa" || { find "$out/xa"; exit 1; }
echo "attachments beside the MIME source migrated OK"
