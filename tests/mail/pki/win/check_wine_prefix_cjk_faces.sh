#!/usr/bin/env bash
# The prefix set-up gives Uniscribe its CJK fallback face for each CJK script and names the
# rich text's CJK face, once: a prefix that has them is left alone, and one where they cannot
# be set fails its set-up. A stand-in for wine64 records the calls.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
setup=$here/../../../../tools/wine-prefix.sh
[ -f /usr/share/fonts/truetype/wqy/wqy-microhei.ttc ] ||
  { echo "FAIL: the CJK font is not installed (tools/setup.sh installs fonts-wqy-microhei)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin"
cat > "$work/bin/wine64" <<'STUB'
#!/usr/bin/env bash
echo "$*" >> "$(dirname "$0")/calls.txt"
# A registry that keeps what it is given answers a query with it; a broken one with nothing.
if [ "$1 $2" = "reg query" ] && [ -z "${STUB_REGISTRY_BROKEN:-}" ]; then echo "    REG_SZ    WenQuanYi Micro Hei"; fi
exit 0
STUB
chmod +x "$work/bin/wine64"
tags=(696e6168 616e616b 6f706f62 676e6168)
# A prefix made, with the null driver and no crash dialog; with its CJK faces when asked.
make_prefix() {
  rm -rf "$work/build" "$work/bin/calls.txt"
  mkdir -p "$work/build/wineprefix"
  touch "$work/bin/calls.txt" "$work/build/wineprefix/system.reg"
  printf '%s\n' '"Graphics"="null"' '"ShowCrashDialog"=dword:00000000' > "$work/build/wineprefix/user.reg"
  if [ "$1" = with-faces ]; then
    printf '%s\n' '"Microsoft YaHei"="WenQuanYi Micro Hei"' >> "$work/build/wineprefix/system.reg"
    for tag in "${tags[@]}"; do printf '"%s"="WenQuanYi Micro Hei"\n' "$tag" >> "$work/build/wineprefix/user.reg"; done
  fi
}
fail() { echo "FAIL: $*"; echo "-- calls"; cat "$work/bin/calls.txt"; exit 1; }
# Without the faces: each script's fallback and the rich text's face are set.
make_prefix without-faces
GW_WINE64=$work/bin/wine64 "$setup" "$work/build" >/dev/null 2>"$work/err.txt" || fail "the set-up failed: $(cat "$work/err.txt")"
for tag in "${tags[@]}"; do
  grep -qx "reg add HKCU\\\\Software\\\\Wine\\\\Uniscribe\\\\Fallback /v $tag /d WenQuanYi Micro Hei /f" "$work/bin/calls.txt" ||
    fail "no fallback face for script tag $tag"
done
grep -q 'FontSubstitutes /v Microsoft YaHei /d WenQuanYi Micro Hei /f$' "$work/bin/calls.txt" ||
  fail "the rich text's CJK face is not named"
# With them: nothing is set again.
make_prefix with-faces
GW_WINE64=$work/bin/wine64 "$setup" "$work/build" >/dev/null 2>&1 || fail "the set-up of a prefix with its faces failed"
! grep -q 'Uniscribe\|FontSubstitutes' "$work/bin/calls.txt" || fail "a prefix with its faces had them set again"
# A registry that does not keep them: the set-up says so and fails.
make_prefix without-faces
status=0
STUB_REGISTRY_BROKEN=1 GW_WINE64=$work/bin/wine64 "$setup" "$work/build" >/dev/null 2>"$work/err.txt" || status=$?
[ "$status" -ne 0 ] || fail "the set-up succeeded without the CJK fallback face"
grep -q "could not set the CJK fallback face" "$work/err.txt" || fail "the failure was not said: $(cat "$work/err.txt")"
echo "fallback faces set once for every CJK script, the rich text's face named, a failure reported"
