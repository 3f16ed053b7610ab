#!/usr/bin/env bash
# The main job: set up the machine, build the suite and migrate a mailbox of the GroupWise
# stand-in's store through gwengine into .mbox/.ics/.vcf files.
usage() {
  cat <<'EOF'
usage: migrate.sh [--user ID] [--password PW] [--dest DIR] [--store DIR] [--list-files] [-- gwmbox-host options]

Migrates mailbox ID (default jdoe, the sample mailbox) of the GroupWise stand-in's store
(default tests/data/mailstore) into DIR (default migrated/ID). The password defaults to the
one the store lists for the user.

The default destination is replaced when it holds an earlier migration. A destination given
with --dest that holds one is refused; add "-- --existing append" to add to it (the items
already there are not written again, so a run that was stopped, killed or ended by a full disk
is completed; what it left unfinished is removed first) or "-- --existing replace" to replace
it (its migrated files are deleted and every item is written anew). Each run writes a log of
its own into the destination; earlier logs are kept. --list-files lists the migrated files at
the end. Several runs may go at once (other mailboxes into other destinations): each one's
engine keeps its files apart.
More gwmbox-host options (folder renames, item filters, ...) follow "--"; "-- --help" lists them.
EOF
}
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
user=jdoe
password=
store=$root/tests/data/mailstore
dest=
list_files=0
extra=()
needs_value() {
  if [ $# -lt 2 ] || [ -z "$2" ] || [[ $2 == --* && $1 != --password ]]; then
    echo "migrate.sh: $1 needs a value (see migrate.sh --help)" >&2
    exit 2
  fi
}
while [ $# -gt 0 ]; do
  case $1 in
    --user) needs_value "$@"; user=$2; shift 2 ;;
    --password) needs_value "$@"; password=$2; shift 2 ;;
    --dest) needs_value "$@"; dest=$2; shift 2 ;;
    --store) needs_value "$@"; store=$2; shift 2 ;;
    --list-files) list_files=1; shift ;;
    -h|--help) usage; exit 0 ;;
    --) shift; extra=("$@"); break ;;
    *) echo "migrate.sh: unknown option $1 (see migrate.sh --help)" >&2; exit 2 ;;
  esac
done
default_dest=0
if [ -z "$dest" ]; then
  dest=$root/migrated/$user
  default_dest=1
fi
if [ ! -f "$store/store.ini" ]; then
  echo "migrate.sh: $store is not a store of the GroupWise stand-in (no store.ini)" >&2
  exit 2
fi
if [ -z "$password" ]; then
  password=$(tr -d '\r' <"$store/store.ini" | awk -v section="[user $user]" '
    /^\[/ { inside = ($0 == section) } inside && /^password=/ { sub(/^password=/, ""); print; exit }')
fi

# Only what the migration runs is built: the converter, the engine and the COM servers they load.
build=${GW_BUILD_ROOT:-$root/build}/win64
mkdir -p "$build"
# Runs started together take turns at setting up, building and preparing the Wine prefix (two
# builds of one tree at once would spoil each other's outputs); their migrations then go at once.
exec 9>"$build/.migrate.lock"
flock 9
bash "$root/tools/setup.sh"
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-x86_64-w64-mingw32.cmake" >/dev/null
fi
servers=$(tr -d '\r' <"$build/com-servers.txt" | xargs -r -n1 basename | sed 's/\.dll$//')
echo "== building gwmbox-host, gwengine and the COM servers"
cmake --build "$build" -j "${GW_JOBS:-$(nproc)}" --target gwmbox-host gwengine $servers | grep -vE '^\[[0-9]+/[0-9]+\] ' \
  || [ "${PIPESTATUS[0]}" = 0 ]
"$root/tools/wine-prefix.sh" "$build" >/dev/null
flock -u 9
exec 9>&-

mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
store=$(cd "$store" && pwd)
winpath() { echo "Z:${1//\//\\}"; }
# The host speaks Windows paths; this script shows every path in the machine's own form.
unixpaths() { sed -E '/Z:\\/{s#Z:\\#/#g; s#\\#/#g}'; }
# A log of the run's own, also when another run into this destination starts in the same second.
log=$dest/migration-log-$(date +%Y%m%d-%H%M%S).txt
n=1
while ! (set -o noclobber; : >"$log") 2>/dev/null; do
  n=$((n + 1))
  log=$dest/migration-log-$(date +%Y%m%d-%H%M%S)-$n.txt
done
existing=()
if [ "$default_dest" = 1 ] && [ -n "$(find "$dest" -type f \( -iname '*.mbox' -o -iname '*.ics' -o -iname '*.vcf' \) -print -quit)" ]; then
  echo "The default destination $dest holds an earlier migration: it is replaced."
  existing=(--existing replace)
fi
address=$(sed -n 's/^address=//p' "$store/store.ini" | head -1 | tr -d '\r')
port=$(sed -n 's/^port=//p' "$store/store.ini" | head -1 | tr -d '\r')
echo "Migrating mailbox '$user' of $store into $dest"
status=0
GW_BUILD_DIR=$build GW_STANDIN_STORE=$(winpath "$store") "$root/tools/wine-run.sh" \
  "$build/converter/host/gwmbox-host.exe" --engine "$(winpath "$build/engine/gwengine.exe")" \
  --dest "$(winpath "$dest")" --log "$(winpath "$log")" --user "$user" --password "$password" \
  --mode Online --address "${address:-gw.example.test}" --port "${port:-1677}" --reply-timeout 300 \
  ${existing[@]+"${existing[@]}"} ${extra[@]+"${extra[@]}"} | unixpaths || status=${PIPESTATUS[0]}

if [ "$list_files" = 1 ]; then
  echo
  echo "Mail (.mbox):"
  find "$dest" -name '*.mbox' | sort | sed 's/^/  /'
  echo "Calendar items and tasks (.ics):"
  find "$dest" -name '*.ics' | sort | sed 's/^/  /'
  echo "Contacts (.vcf):"
  find "$dest" -iname '*.vcf' | sort | sed 's/^/  /'
fi
if [ "$status" != 0 ]; then
  if [ -s "$log" ]; then
    echo "The migration reported errors (exit code $status); see the log: $log"
  else
    echo "The migration reported errors (exit code $status); no log was written."
  fi
fi
exit "$status"
