# Sourced by the converter's end-to-end scripts: paths as Windows programs
# under Wine see them, and a count of failures that the script exits with.
winpath() { echo "Z:${1//\//\\}"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
