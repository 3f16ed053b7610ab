#!/usr/bin/env bash
# Dumps the fixture messages with our parser (under Wine for a Windows build)
# and compares the result with Python's email package.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:?mime_dump program}
fixtures=("$here"/fixtures/*.eml)
out=$(mktemp)
trap 'rm -f "$out"' EXIT
if [[ "$exe" == *.exe ]]; then
  args=()
  for f in "${fixtures[@]}"; do args+=("Z:${f//\//\\}"); done
  "$here/../../../tools/wine-run.sh" "$exe" "${args[@]}" > "$out"
else
  "$exe" "${fixtures[@]}" > "$out"
fi
/usr/bin/python3 "$here/check_mime_oracle.py" "${fixtures[@]}" < "$out"
