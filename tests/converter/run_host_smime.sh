#!/usr/bin/env bash
# Migrates the sample store's S/MIME mailbox (cweber) end to end with her key
# in the machine's certificate store: the signed message is verified and
# unwrapped, the one encrypted for her decrypted, the one for somebody else
# kept as it came; the migration log says which is which.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
host=${1:?gwmbox-host.exe}
engine=${2:?gwengine.exe}
seed=${3:?cert_store_seed.exe}
store=$src/tests/data/mailstore
out=$(mktemp -d)
source "$here/script_support.sh"
wine_run() { "$src/tools/wine-run.sh" "$@"; }
key=$(winpath "$store/keys/cweber.p12")
cleanup() {
  wine_run "$seed" remove "$key" cweber >/dev/null 2>&1
  rm -rf "$out"
}
trap cleanup EXIT
export GW_STANDIN_STORE=$(winpath "$store")
wine_run "$seed" add "$key" cweber || { echo "FAIL: could not put the key into the store"; exit 1; }
mkdir -p "$out/cweber"
wine_run "$host" --engine "$(winpath "$engine")" --log "$(winpath "$out/cweber.log")" --reply-timeout $((120 * ${GW_TEST_TIMEOUT_SCALE:-1})) \
  --dest "$(winpath "$out/cweber")" --user cweber --password 'Weber 2013' --mode Online \
  --address gw.example.test --port 1677
rc=$?
[ "$rc" = 0 ] || { echo "FAIL: gwmbox-host exit code $rc"; exit 1; }
/usr/bin/python3 "$here/check_smime_mailbox.py" "$out/cweber" "$out/cweber.log"
