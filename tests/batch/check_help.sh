#!/usr/bin/env bash
# Lists the pages of compiled help files with chmls (Debian's fp-utils) and checks that every
# page written for a program is in the file that lies beside it, with its table of contents.
#   check_help.sh FILE.chm SOURCE_DIR [FILE.chm SOURCE_DIR ...]
set -uo pipefail
status=0
while [ $# -ge 2 ]; do
  chm=$1 source=$2
  shift 2
  if [ ! -s "$chm" ]; then
    echo "FAIL: $chm is missing"
    status=1
    continue
  fi
  listing=$(chmls list "$chm" 2>/dev/null) || { echo "FAIL: chmls cannot read $chm"; status=1; continue; }
  pages=0
  for page in "$source"/*.html "$source"/*.hhc; do
    name=$(basename "$page")
    if grep -qF -- " /$name" <<<"$listing"; then
      pages=$((pages + 1))
    else
      echo "FAIL: $chm lacks $name"
      status=1
    fi
  done
  # Every page the contents name is one of the compiled pages.
  while IFS= read -r local; do
    grep -qF -- " /$local" <<<"$listing" || { echo "FAIL: $chm: the contents name $local, which is not compiled"; status=1; }
  done < <(grep -o 'name="Local" value="[^"]*"' "$source"/*.hhc | sed 's/.*value="//; s/"$//')
  echo "$chm: $pages pages and contents checked"
done
exit $status
