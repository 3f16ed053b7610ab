#!/usr/bin/env bash
# The main job: set up the machine, build the suite and migrate a mailbox of the GroupWise
# stand-in's store through gwengine into .mbox/.ics/.vcf files.
#   migrate.sh [--user ID] [--password PW] [--dest DIR] [--store DIR] [-- more gwmbox-host options]
# Defaults: the sample mailbox (user jdoe of tests/data/mailstore) into ./migrated/<user>; the
# password defaults to the one the store lists for the user.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
user=jdoe
password=
store=$root/tests/data/mailstore
dest=
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --user) user=$2; shift 2 ;;
    --password) password=$2; shift 2 ;;
    --dest) dest=$2; shift 2 ;;
    --store) store=$2; shift 2 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "migrate.sh: unknown option $1 (see the comment at the top of this script)" >&2; exit 2 ;;
  esac
done
[ -n "$dest" ] || dest=$root/migrated/$user
if [ ! -f "$store/store.ini" ]; then
  echo "migrate.sh: $store is not a store of the GroupWise stand-in (no store.ini)" >&2
  exit 2
fi
if [ -z "$password" ]; then
  password=$(tr -d '\r' <"$store/store.ini" | awk -v section="[user $user]" '
    /^\[/ { inside = ($0 == section) } inside && /^password=/ { sub(/^password=/, ""); print; exit }')
fi

bash "$root/tools/setup.sh"
# Only what the migration runs is built: the converter, the engine and the COM servers they load.
build=${GW_BUILD_ROOT:-$root/build}/win64
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" >/dev/null
fi
servers=$(tr -d '\r' <"$build/com-servers.txt" | xargs -r -n1 basename | sed 's/\.dll$//')
echo "== building gwmbox-host, gwengine and the COM servers"
cmake --build "$build" -j "${GW_JOBS:-$(nproc)}" --target gwmbox-host gwengine $servers | grep -vE '^\[[0-9]+/[0-9]+\] ' \
  || [ "${PIPESTATUS[0]}" = 0 ]
"$root/tools/wine-prefix.sh" "$build" >/dev/null

mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
store=$(cd "$store" && pwd)
winpath() { echo "Z:${1//\//\\}"; }
log=$dest/migration-log.txt
rm -f "$log"
address=$(sed -n 's/^address=//p' "$store/store.ini" | head -1 | tr -d '\r')
port=$(sed -n 's/^port=//p' "$store/store.ini" | head -1 | tr -d '\r')
echo "Migrating mailbox '$user' of $store into $dest"
status=0
GW_BUILD_DIR=$build GW_STANDIN_STORE=$(winpath "$store") "$root/tools/wine-run.sh" \
  "$build/converter/host/gwmbox-host.exe" --engine "$(winpath "$build/engine/gwengine.exe")" \
  --dest "$(winpath "$dest")" --log "$(winpath "$log")" --user "$user" --password "$password" \
  --mode Online --address "${address:-gw.example.test}" --port "${port:-1677}" --reply-timeout 300 \
  ${extra[@]+"${extra[@]}"} || status=$?

echo
echo "Mail (.mbox):"
find "$dest" -name '*.mbox' | sort | sed 's/^/  /'
echo "Calendar items and tasks (.ics):"
find "$dest" -name '*.ics' | sort | sed 's/^/  /'
echo "Contacts (.vcf):"
find "$dest" -iname '*.vcf' | sort | sed 's/^/  /'
echo "Migration log: $log"
[ "$status" = 0 ] || echo "The migration reported errors (exit code $status); see the log."
exit "$status"
