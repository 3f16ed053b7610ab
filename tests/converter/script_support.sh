# Sourced by the converter's end-to-end scripts: paths as Windows programs
# under Wine see them, and a count of failures that the script exits with.
winpath() { echo "Z:${1//\//\\}"; }
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# A copy of the engine for this run alone, so that its Temp folder (which lies beside it) is
# shared with no other test, and a process found by its path is this run's:
#   own_engine BUILT_ENGINE [NAME]   sets $engine (in $out/bin)
own_engine() {
  mkdir -p "$out/bin"
  engine=$out/bin/${2:-gwengine.exe}
  cp "$1" "$engine" || { echo "FAIL: the engine could not be copied"; exit 1; }
}
# Waits while the background run PID goes on until COMMAND succeeds, looking every 0.1 s for two
# minutes times the load scale at most: 0 once it does, 1 if the run ended or the time passed.
#   await_during_run PID COMMAND...
await_during_run() {
  local pid=$1
  shift
  for _ in $(seq 1 $((1200 * ${GW_TEST_TIMEOUT_SCALE:-1}))); do
    "$@" && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
