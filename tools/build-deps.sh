#!/usr/bin/env bash
# Cross-builds libbzip2, LibTomMath and libpng as static libraries for one
# MinGW target from unpacked Debian source trees.
#   build-deps.sh TRIPLET SRC_ROOT PREFIX
set -euo pipefail
t=$1; src=$2; prefix=$3
cc="$t-gcc-posix"; ar="$t-ar"
mkdir -p "$prefix/include" "$prefix/lib"
work=$(mktemp -d); trap 'rm -rf "$work"' EXIT

build_lib() { # name srcdir cflags files...
  local name=$1 dir=$2 flags=$3; shift 3
  mkdir -p "$work/$name"
  local objs=()
  for f in "$@"; do
    local o="$work/$name/$(basename "${f%.c}").o"
    $cc -O2 $flags -I"$dir" -c "$dir/$f" -o "$o" &
    objs+=("$o")
  done
  wait
  rm -f "$prefix/lib/lib$name.a"
  $ar rcs "$prefix/lib/lib$name.a" "${objs[@]}"
}

bz=$(ls -d "$src"/bzip2-*/ | head -1)
build_lib bz2 "$bz" "-D_FILE_OFFSET_BITS=64" blocksort.c huffman.c crctable.c randtable.c compress.c decompress.c bzlib.c
cp "$bz/bzlib.h" "$prefix/include/"

tm=$(ls -d "$src"/libtommath-*/ | head -1)
(cd "$tm" && build_lib tommath "$tm" "" $(ls *.c))
cp "$tm"/tommath*.h "$prefix/include/"

png=$(ls -d "$src"/libpng1.6-*/ | head -1)
cp "$png/scripts/pnglibconf.h.prebuilt" "$png/pnglibconf.h"
build_lib png "$png" "-DPNG_INTEL_SSE_OPT=0 -DPNG_ARM_NEON_OPT=0" \
  png.c pngerror.c pngget.c pngmem.c pngpread.c pngread.c pngrio.c pngrtran.c \
  pngrutil.c pngset.c pngtrans.c pngwio.c pngwrite.c pngwtran.c pngwutil.c
cp "$png/png.h" "$png/pngconf.h" "$png/pnglibconf.h" "$prefix/include/"
echo "build-deps: $t done"
