#!/usr/bin/env bash
# The prefix set-up registers every COM server even when one fails, names
# each failure and fails at the end. A stand-in for wine64 records the
# registrations and refuses the servers whose names say "broken".
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$here/../../../../tools/wine-prefix.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/build/wineprefix" "$work/bin"
# A prefix already made, with the null driver, no crash dialog and its CJK faces: only the
# servers are left to do.
printf '%s\n' '"Microsoft YaHei"="WenQuanYi Micro Hei"' > "$work/build/wineprefix/system.reg"
printf '%s\n' '"Graphics"="null"' '"ShowCrashDialog"=dword:00000000' > "$work/build/wineprefix/user.reg"
for tag in 696e6168 616e616b 6f706f62 676e6168; do
  printf '"%s"="WenQuanYi Micro Hei"\n' "$tag" >> "$work/build/wineprefix/user.reg"
done
cat > "$work/bin/wine64" <<'STUB'
#!/usr/bin/env bash
echo "$*" >> "$(dirname "$0")/calls.txt"
[[ "$*" != *broken* ]]
STUB
chmod +x "$work/bin/wine64"
printf '%s\n' "$work/first-broken.dll" "$work/good.dll" "$work/second-broken.dll" "$work/last.dll" \
  > "$work/build/com-servers.txt"
status=0
GW_WINE64=$work/bin/wine64 "$setup" "$work/build" > "$work/out.txt" 2> "$work/err.txt" || status=$?
fail() { echo "FAIL: $*"; echo "-- stderr"; cat "$work/err.txt"; echo "-- calls"; cat "$work/bin/calls.txt"; exit 1; }
[ "$status" -ne 0 ] || fail "the set-up succeeded although two servers failed"
for dll in good last; do
  grep -q "regsvr32 /s $work/$dll.dll" "$work/bin/calls.txt" || fail "$dll.dll was not registered"
done
for dll in first-broken second-broken; do
  grep -q "registering $work/$dll.dll failed" "$work/err.txt" || fail "the failure of $dll.dll was not reported"
done
grep -q "2 COM server(s) failed" "$work/err.txt" || fail "no summary of the failures"
[ ! -f "$work/build/wineprefix/.com-servers.stamp" ] || fail "a failed set-up left its stamp"
echo "every server tried, both failures reported, the set-up failed"
