#!/usr/bin/env bash
# Makes (once) and refreshes the Wine prefix of a build tree: null graphics
# driver, and every COM server listed in com-servers.txt registered.
#   wine-prefix.sh [--x11] BUILD_DIR
set -euo pipefail
x11=0
if [ "${1:-}" = "--x11" ]; then x11=1; shift; fi
build=$(cd "${1:?build dir}" && pwd)
wine64=${GW_WINE64:-/usr/lib/wine/wine64}
export WINEDEBUG=-all TZ=UTC LC_ALL=C.UTF-8 LANG=C.UTF-8 WINEDLLOVERRIDES="mscoree,mshtml="
if [ "$x11" = 1 ]; then
  export WINEPREFIX=$build/wineprefix-x11${GW_X11_SLOT:+-$GW_X11_SLOT}
else
  export WINEPREFIX=$build/wineprefix
fi
exec 9>"$WINEPREFIX.lock"
flock 9
# Wine's service processes may outlive this script (a persistent wineserver keeps them): they
# must not inherit the lock, or the next set-up waits for them forever.
run_wine() { "$wine64" "$@" 9>&-; }
# Sets a registry value and asks the server for it back (the registry files show a value only once
# the server writes them out). On a loaded machine a reg run now and then fails as the session
# starts, so it is tried three times before the set-up gives up with the message.
#   set_value KEY NAME DATA TYPE EXPECTED MESSAGE    (TYPE empty for a string)
set_value() {
  local key=$1 name=$2 data=$3 type=$4 expected=$5 message=$6 attempt
  for attempt in 1 2 3; do
    run_wine reg add "$key" /v "$name" ${type:+/t "$type"} /d "$data" /f >/dev/null 2>&1 </dev/null || true
    if run_wine reg query "$key" /v "$name" 2>/dev/null </dev/null | grep -qi "$expected"; then
      return 0
    fi
  done
  echo "wine-prefix: could not $message in $WINEPREFIX" >&2
  exit 1
}
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  run_wine wineboot -i >/dev/null 2>&1 || true
fi
# A set-up cut short (or a reg add that failed under load) leaves a prefix
# without the null driver, where every window fails: check it every time.
if [ "$x11" = 0 ] && ! grep -q '^"Graphics"="null"' "$WINEPREFIX/user.reg" 2>/dev/null; then
  run_wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
  # The desktop that was started keeps the driver it began with, and a
  # window made while it lives fails; let it end so the next process starts
  # afresh with the setting above.
  "$(dirname "$wine64")/wineserver" -w 9>&-
  if ! grep -q '^"Graphics"="null"' "$WINEPREFIX/user.reg"; then
    echo "wine-prefix: could not set the null graphics driver in $WINEPREFIX" >&2
    exit 1
  fi
fi
# CJK text: the faces the programs ask for (Tahoma, MS Shell Dlg) are not in the prefix and
# fall back to DejaVu Sans, which has no CJK glyphs; Debian's WenQuanYi Micro Hei is linked to
# each of that family's faces, so the glyphs they lack come from there, as Windows links its
# CJK fonts. Only faces that exist are linked: a link on a missing face would make the linked
# font the base of all text.
cjk_font=/usr/share/fonts/truetype/wqy/wqy-microhei.ttc
if [ -f "$cjk_font" ] && ! grep -q '^"DejaVu Sans Bold Oblique"=str(7):"wqy-microhei.ttc' "$WINEPREFIX/system.reg" 2>/dev/null; then
  for face in "DejaVu Sans" "DejaVu Sans Bold" "DejaVu Sans Oblique" "DejaVu Sans Bold Oblique"; do
    run_wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' /v "$face" \
      /t REG_MULTI_SZ /d "wqy-microhei.ttc,WenQuanYi Micro Hei" /f >/dev/null 2>&1 </dev/null || true
  done
fi
# Edit controls do not draw through the font link: they shape their text with Uniscribe, which
# takes the glyphs a font lacks from a fallback face per script (SimSun for Han and Kana, as on
# Windows) that the prefix does not have, and draws boxes. Wine reads that face from the key
# below, one value per script tag in hex: Han (with CJK punctuation and full-width forms),
# Kana, Bopomofo and Hangul fall back to WenQuanYi, which has all four.
uniscribe_fallback='HKCU\Software\Wine\Uniscribe\Fallback'
if [ -f "$cjk_font" ]; then
  for tag in 696e6168 616e616b 6f706f62 676e6168; do
    grep -q "^\"$tag\"=\"WenQuanYi Micro Hei\"" "$WINEPREFIX/user.reg" 2>/dev/null && continue
    set_value "$uniscribe_fallback" "$tag" "WenQuanYi Micro Hei" "" WenQuanYi "set the CJK fallback face"
  done
fi
# Rich edit windows fall back to nothing: rich text names a CJK face for its CJK runs, and the
# programs' own name Windows' "Microsoft YaHei", which stands for WenQuanYi here. (Not SimSun
# or the other faces Wine links to Tahoma: with one of those present, the missing Tahoma would
# draw every text in the linked face.)
font_substitutes='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes'
if [ -f "$cjk_font" ] && ! grep -q '^"Microsoft YaHei"="WenQuanYi Micro Hei"' "$WINEPREFIX/system.reg" 2>/dev/null; then
  set_value "$font_substitutes" "Microsoft YaHei" "WenQuanYi Micro Hei" "" WenQuanYi "name the CJK face"
fi
# A program that crashes prints Wine's backtrace and ends at once: the crash dialog has no
# one to answer it here, and a crashed test would otherwise wait for it until its timeout.
# (The registry file is only the quick check; set_value asks the server itself.)
if ! grep -q '^"ShowCrashDialog"=dword:00000000' "$WINEPREFIX/user.reg" 2>/dev/null; then
  set_value 'HKCU\Software\Wine\WineDbg' ShowCrashDialog 0 REG_DWORD 0x0 "turn off the crash dialog"
fi
# Wine draws the glyphs of Marlett (close buttons, chevrons) as plain letters when the prefix
# has no such font; setup.sh fetches Wine's own.
marlett=${GW_DEPS_ROOT:-/var/cache/gwmigrate-deps}/fonts-wine/usr/share/wine/fonts/marlett.ttf
fonts_dir=$WINEPREFIX/drive_c/windows/Fonts
if [ -f "$marlett" ] && ! cmp -s "$marlett" "$fonts_dir/marlett.ttf"; then
  mkdir -p "$fonts_dir"
  cp "$marlett" "$fonts_dir/marlett.ttf"
fi
# The X11 prefix, set up again before every run in it, registers the
# servers again only when one of them was rebuilt: the stamp holds the list
# with each file's time and size. The default prefix, set up once per test
# run, always registers them (tests there may unregister a server).
if [ -f "$build/com-servers.txt" ]; then
  stamp=$WINEPREFIX/.com-servers.stamp
  [ "$x11" = 1 ] || rm -f "$stamp"
  current=$(while IFS= read -r dll; do
    [ -n "$dll" ] && stat -c '%n %Y %s' "$dll" 2>/dev/null || echo "$dll missing"
  done < "$build/com-servers.txt")
  if [ "$current" != "$(cat "$stamp" 2>/dev/null)" ]; then
    rm -f "$stamp"
    # Every server is tried even when one fails, so that one bad server does
    # not leave the rest unregistered; each failure is reported, and the
    # set-up fails at the end.
    failed=0
    while IFS= read -r dll; do
      [ -n "$dll" ] || continue
      # A machine under load now and then fails a registration that works
      # when asked again.
      if ! run_wine regsvr32 /s "$dll" >/dev/null 2>&1 </dev/null &&
         ! run_wine regsvr32 /s "$dll" >/dev/null 2>&1 </dev/null; then
        echo "wine-prefix: registering $dll failed" >&2
        failed=$((failed + 1))
      fi
    done < "$build/com-servers.txt"
    if [ "$failed" -gt 0 ]; then
      echo "wine-prefix: $failed COM server(s) failed to register in $WINEPREFIX" >&2
      exit 1
    fi
    printf '%s' "$current" > "$stamp"
  fi
fi
echo "wine prefix ready: $WINEPREFIX"
