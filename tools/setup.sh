#!/usr/bin/env bash
# Installs everything the suite needs on a fresh Debian 12 machine (run as
# root). A second run finds everything in place and returns in seconds.
#  - compilers, Wine, Xvfb, CMake and the independent readers from Debian;
#  - libbzip2, LibTomMath and libpng cross-built for both MinGW targets from
#    Debian's source packages into $GW_DEPS_ROOT (outside the repository);
#    zlib comes from Debian's MinGW package.
set -euo pipefail
GW_DEPS_ROOT=${GW_DEPS_ROOT:-/var/cache/gwmigrate-deps}
export DEBIAN_FRONTEND=noninteractive

packages=(
  build-essential cmake ninja-build ccache pkg-config python3 git ca-certificates dpkg-dev
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64 mingw-w64-tools
  libz-mingw-w64-dev
  wine wine64 libwine xvfb xauth
  googletest clang libclang-rt-14-dev
  zlib1g-dev libbz2-dev libtommath-dev libpng-dev libssl-dev libxml2-dev libgmime-3.0-dev
  python3-icalendar python3-vobject locales openssl
  python3-xlwt python3-xlrd gnumeric fp-utils
  python3-dateutil
  fonts-dejavu-core fonts-wqy-microhei
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian's source packages for the libraries that have no MinGW build.
src_list=/etc/apt/sources.list.d/gwmigrate-src.sources
src_root=$GW_DEPS_ROOT/src
need_src=0
for t in x86_64-w64-mingw32 i686-w64-mingw32; do
  [ -f "$GW_DEPS_ROOT/$t/.complete" ] || need_src=1
done
if [ "$need_src" = 1 ]; then
  if [ ! -f "$src_list" ]; then
    cat > "$src_list" <<'SRC'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SRC
    apt-get update -qq
  fi
  mkdir -p "$src_root"
  for pkg in bzip2 libtommath libpng1.6; do
    if ! ls -d "$src_root/$pkg"-*/ >/dev/null 2>&1; then
      (cd "$src_root" && apt-get source -qq --download-only "$pkg" >/dev/null 2>&1 &&
        dpkg-source -x --no-check "$(ls ${pkg}_*.dsc | head -1)" >/dev/null)
    fi
  done
  for t in x86_64-w64-mingw32 i686-w64-mingw32; do
    [ -f "$GW_DEPS_ROOT/$t/.complete" ] && continue
    "$(dirname "$0")/build-deps.sh" "$t" "$src_root" "$GW_DEPS_ROOT/$t"
    touch "$GW_DEPS_ROOT/$t/.complete"
  done
fi
# Wine's own Marlett (the caption and close glyphs of toolbars and sheets), alone: the other
# fonts of its package would change the text metrics every UI test relies on.
marlett=$GW_DEPS_ROOT/fonts-wine/usr/share/wine/fonts/marlett.ttf
if [ ! -f "$marlett" ]; then
  tmp=$(mktemp -d)
  (cd "$tmp" && apt-get download -qq fonts-wine >/dev/null 2>&1 ||
    { apt-get update -qq && apt-get download -qq fonts-wine >/dev/null; })
  dpkg-deb -x "$(ls "$tmp"/fonts-wine_*.deb | head -1)" "$GW_DEPS_ROOT/fonts-wine"
  rm -rf "$tmp"
fi
echo "setup: ready (dependencies in $GW_DEPS_ROOT)"
