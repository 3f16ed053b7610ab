#!/usr/bin/env bash
# End-to-end migration benchmark (run by hand, outside CI): gwmbox-host drives the real gwengine
# and the GroupWise stand-in over stores made by tools/gen_mailbox.py.
#   run_end_to_end.sh [options] BUILD_DIR [BUILD_DIR ...]
#     --items N          items of the generated store (default 5000; 0 leaves it out)
#     --contacts N       contacts of its address books (default 100)
#     --folder-items N   items of the single large folder (default 10000; 0 leaves it out)
#     --trace-items N    size of the Wine server request count (default 250; 0 leaves it out)
#     --rounds N         migrations of each store per tree, the trees in turns (default 1; the
#                        round with the shortest export is kept)
#     --work DIR         where stores and outputs go (default: a new folder under /tmp)
#     --no-prefix-setup  the trees' Wine prefixes are ready (the test run's smoke test says so)
#     --cold             each migration starts Wine afresh (its prefix's wineserver stopped
#                        before it), Wine's session start timed with the run
#     --warm             every tree's Wine session (wineserver and Wine's own services) is started
#                        before its first migration and kept for the rest, so that the runs time
#                        the programs alone; without either, Wine is left as each run finds it
#                        (a test run's persistent wineserver, say)
# Every BUILD_DIR is a win64 build tree with gwmbox-host, gwengine and the COM servers built
# (tools/build.sh, or the targets tools/migrate.sh builds). With several trees the runs take
# turns, so that the machine's load falls on each alike: build an earlier commit beside this one
# (git worktree, GW_BUILD_ROOT) to compare them in the same run.
#
# For each store and tree it prints the items written, items per second (of the whole run, and
# of the export after the folder list), the fixed time of a run (all but the export: Wine's
# start, gwmbox-host's and gwengine's start-up, the login and folder list, the exit), the time
# per item split between engine and converter
# (the converter's share is the time gwmbox-host spends handling the engine's item messages, the
# rest of the export is the engine's, waits for the Wine server included), and the peak memory
# of both. The large folder is also listed as the wizard's item list asks for it, one 142 KB
# summary per item (listing_bench.exe of the first tree that has it, against each tree's
# engine): items per second and milliseconds per item. The server request count traces a
# private wineserver (wineserver -f -d1) during a migration of a store of N items and of one of
# 2N; the difference divided by the difference of items written is the count per item, without
# the fixed cost of starting Wine, the engine and the login (bench/converter/server_requests.py
# reads the trace).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
items=5000
contacts=100
prefix_setup=1
folder_items=10000
trace_items=250
rounds=1
wine_mode=
work=
builds=()
while [ $# -gt 0 ]; do
  case $1 in
    --items) items=$2; shift 2 ;;
    --contacts) contacts=$2; shift 2 ;;
    --no-prefix-setup) prefix_setup=0; shift ;;
    --folder-items) folder_items=$2; shift 2 ;;
    --trace-items) trace_items=$2; shift 2 ;;
    --rounds) rounds=$2; shift 2 ;;
    --work) work=$2; shift 2 ;;
    --warm) wine_mode=warm; shift ;;
    --cold) wine_mode=cold; shift ;;
    -h|--help) sed -n '2,41p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) builds+=("$(cd "$1" && pwd)"); shift ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || { echo "run_end_to_end.sh: name at least one build tree" >&2; exit 2; }
wineserver=$(dirname "${GW_WINE64:-/usr/lib/wine/wine64}")/wineserver
# Every tree's Wine is handled alike: with --cold each migration finds its prefix's wineserver
# stopped (and so starts Wine and its services itself), with --warm running with its services.
stop_wine() {
  WINEPREFIX=$1/wineprefix "$wineserver" -k >/dev/null 2>&1 || true
  WINEPREFIX=$1/wineprefix "$wineserver" -w
}
warmed=" "
ready_wine() {
  local build=$1
  if [ "$wine_mode" = cold ]; then
    stop_wine "$build"
  elif [ "$wine_mode" = warm ] && [[ $warmed != *" $build "* ]]; then
    stop_wine "$build"
    # Started apart from this shell's jobs, its output let go, so that no pipe is held open.
    (WINEPREFIX=$build/wineprefix "$wineserver" -p </dev/null >/dev/null 2>&1 &)
    # A console program brings the session up (wineboot's services) and starts no desktop.
    GW_BUILD_DIR=$build WINEPREFIX=$build/wineprefix "$root/tools/wine-run.sh" cmd.exe /c exit </dev/null >/dev/null 2>&1
    warmed="$warmed$build "
  fi
}
end_wine() {
  [ -n "$wine_mode" ] || return 0
  local build
  for build in "${builds[@]}"; do stop_wine "$build"; done
}
if [ -z "$work" ]; then
  work=$(mktemp -d /tmp/gw-e2e.XXXXXX)
  trap 'end_wine; rm -rf "$work"' EXIT
else
  trap 'end_wine' EXIT
fi
mkdir -p "$work"
work=$(cd "$work" && pwd)
winpath() { echo "Z:${1//\//\\}"; }
gen() { /usr/bin/python3 "$root/tools/gen_mailbox.py" "$@" >/dev/null 2>&1; }

for build in "${builds[@]}"; do
  for program in converter/host/gwmbox-host.exe engine/gwengine.exe; do
    [ -f "$build/$program" ] || { echo "run_end_to_end.sh: $build has no $program" >&2; exit 2; }
  done
  [ "$prefix_setup" = 0 ] || "$root/tools/wine-prefix.sh" "$build" >/dev/null
done

# One migration: run BUILD STORE LABEL [FOLDERS]; leaves "key value" lines in $work/LABEL.result.
run() {
  local build=$1 store=$2 label=$3 folders=${4:-}
  local dest=$work/out-$label
  rm -rf "$dest" && mkdir -p "$dest"
  local extra=()
  [ -z "$folders" ] || extra=(--folders "$folders")
  local start end
  [ "${traced:-0}" = 1 ] || ready_wine "$build"
  start=$(date +%s.%N)
  GW_BUILD_DIR=$build WINEPREFIX=$build/wineprefix GW_STANDIN_STORE=$(winpath "$store") \
    "$root/tools/wine-run.sh" "$build/converter/host/gwmbox-host.exe" \
    --engine "$(winpath "$build/engine/gwengine.exe")" --dest "$(winpath "$dest")" \
    --log "$(winpath "$work/log-$label.txt")" --user bench --password bench --reply-timeout 900 \
    ${extra[@]+"${extra[@]}"} >"$work/host-$label.txt" 2>&1 || true
  end=$(date +%s.%N)
  local host=$work/host-$label.txt
  local written timing
  written=$(sed -n 's/^Items written: \([0-9]*\).*/\1/p' "$host" | tail -1)
  timing=$(grep '^Timing:' "$host" | tail -1 || true)
  if [ -z "$written" ] || [ -z "$timing" ] || [ "$written" = 0 ]; then
    echo "run_end_to_end.sh: the migration ($label) gave no report; see $host" >&2
    tail -5 "$host" >&2
    exit 1
  fi
  # Earlier trees do not time the conversion apart: their split is left open ("-").
  echo "$timing" | sed -E 's/.*login and folder list ([0-9.]+) s, export ([0-9.]+) s( \(conversion of items ([0-9.]+) s\))?; peak memory: converter ([0-9.]+) MB, engine ([0-9.]+) MB.*/login \1\nexport \2\nconversion \4\nconverter_mb \5\nengine_mb \6/' \
    | sed 's/^conversion $/conversion -/' >"$work/$label.result"
  { echo "written $written"; echo "wall $(echo "$end - $start" | bc)"; } >>"$work/$label.result"
  rm -rf "$dest"
}

value() { awk -v k="$2" '$1 == k { print $2 }' "$work/$1.result"; }

# A tree is named by the commit of its sources ("+" when they have changes not committed).
tree_name() {
  local source
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$1/CMakeCache.txt")
  local commit
  commit=$(git -C "$source" rev-parse --short HEAD 2>/dev/null || echo "?")
  git -C "$source" diff --quiet HEAD 2>/dev/null || commit="$commit+"
  echo "$commit ($source)"
}

# Migrates STORE with every tree, in turns, --rounds times; keeps each tree's round with the
# shortest export in LABEL-I.result (I: the tree's place on the command line).
each_tree() {
  local store=$1 label=$2 folders=${3:-}
  local r i build
  for r in $(seq 1 "$rounds"); do
    i=0
    for build in "${builds[@]}"; do
      run "$build" "$store" "$label-$i-r$r" "$folders"
      if [ "$r" = 1 ] || [ "$(echo "$(value "$label-$i-r$r" export) < $(value "$label-$i" export)" | bc)" = 1 ]; then
        cp "$work/$label-$i-r$r.result" "$work/$label-$i.result"
      fi
      i=$((i + 1))
    done
  done
}

report_header() {
  printf '%-34s %7s %8s %8s %9s %8s %10s %10s %9s %9s\n' "build" "items" "wall s" "items/s" "export/s" \
    "fixed s" "engine ms" "conv. ms" "conv. MB" "engine MB"
}

report_line() {
  local build=$1 label=$2
  local written wall export conversion
  written=$(value "$label" written)
  wall=$(value "$label" wall)
  export=$(value "$label" export)
  conversion=$(value "$label" conversion)
  local engine_ms=- conversion_ms=-
  if [ "$conversion" != - ]; then
    engine_ms=$(printf '%.2f' "$(echo "($export - $conversion) * 1000 / $written" | bc -l)")
    conversion_ms=$(printf '%.2f' "$(echo "$conversion * 1000 / $written" | bc -l)")
  fi
  printf '%-34s %7d %8.1f %8.1f %9.1f %8.1f %10s %10s %9.1f %9.1f\n' "$(tree_name "$build" | cut -c1-34)" "$written" "$wall" \
    "$(echo "$written / $wall" | bc -l)" "$(echo "$written / $export" | bc -l)" "$(echo "$wall - $export" | bc -l)" "$engine_ms" "$conversion_ms" \
    "$(value "$label" converter_mb)" "$(value "$label" engine_mb)"
}

# Items per second of the whole run, of the first tree divided by that of each later one.
report_ratio() {
  local first=$1 label=$2
  shift 2
  local i=0 build
  for build in "${builds[@]}"; do
    if [ $i -gt 0 ]; then
      # Trees may count the same store's items apart (later ones count a group's member cards
      # on their own): the store's whole run is also compared by its time.
      printf '  %s against %s: %.2fx items per second (whole run), %.2fx (export); the store in %.2fx less time\n' \
        "$(tree_name "$build" | cut -d' ' -f1)" "$(tree_name "${builds[0]}" | cut -d' ' -f1)" \
        "$(echo "($(value "$label-$i" written) / $(value "$label-$i" wall)) / ($(value "$label-0" written) / $(value "$label-0" wall))" | bc -l)" \
        "$(echo "($(value "$label-$i" written) / $(value "$label-$i" export)) / ($(value "$label-0" written) / $(value "$label-0" export))" | bc -l)" \
        "$(echo "$(value "$label-0" wall) / $(value "$label-$i" wall)" | bc -l)"
    fi
    i=$((i + 1))
  done
}

if [ "$items" -gt 0 ]; then
  gen --out "$work/store" --items "$items" --folders 20 --contacts "$contacts" --seed 7
  echo "== a generated store of $items items (20 folders, address books of $contacts contacts)"
  each_tree "$work/store" store
  report_header
  i=0
  for build in "${builds[@]}"; do report_line "$build" "store-$i"; i=$((i + 1)); done
  report_ratio "${builds[0]}" store
fi

if [ "$folder_items" -gt 0 ]; then
  # About a fifth of the generated mail lands in the Mailbox; it keeps exactly the first N.
  generated=$((folder_items * 6))
  [ "$folder_items" -ge 1000 ] || generated=$((folder_items * 10))  # small stores vary more
  gen --out "$work/folder" --items "$generated" --folders 5 --contacts 0 --seed 11
  index=$work/folder/mailboxes/bench/root/Mailbox/index.txt
  awk -v n="$folder_items" '/^item / && c < n { print; c++ }' "$index" >"$index.new"
  [ "$(wc -l <"$index.new")" -eq "$folder_items" ] || { echo "the generator gave too few Mailbox items" >&2; exit 1; }
  mv "$index.new" "$index"
  echo "== one folder of $folder_items mail items"
  each_tree "$work/folder" folder 'Bench User\Mailbox\'
  report_header
  i=0
  for build in "${builds[@]}"; do report_line "$build" "folder-$i"; i=$((i + 1)); done
  report_ratio "${builds[0]}" folder
  # The same folder listed as the wizard's item list asks for it: one engine reply per item
  # (a 142 KB summary), received by listing_bench, which only copies each record; the folder
  # with most items is the Mailbox.
  lister=
  for build in "${builds[@]}"; do
    [ -n "$lister" ] || [ ! -f "$build/bench/converter/listing_bench.exe" ] || lister=$build/bench/converter/listing_bench.exe
  done
  if [ -n "$lister" ]; then
    echo "== the same folder listed (item summaries, best of $rounds)"
    for build in "${builds[@]}"; do
      ready_wine "$build"
      GW_BUILD_DIR=$build WINEPREFIX=$build/wineprefix GW_STANDIN_STORE=$(winpath "$work/folder") \
        "$root/tools/wine-run.sh" "$lister" "$(winpath "$build/engine/gwengine.exe")" bench bench "$rounds" \
        >"$work/listing.txt" 2>&1 || true
      best=$(sed -n 's/.* in \([0-9.]*\) s (\([0-9]*\) items\/s, \([0-9.]*\) ms per item).*/\2 \3/p' "$work/listing.txt" |
        sort -n -r | head -1)
      [ -n "$best" ] || { echo "run_end_to_end.sh: the listing gave no report" >&2; tail -3 "$work/listing.txt" >&2; exit 1; }
      printf '%-34s %8s items/s %8s ms per item\n' "$(tree_name "$build" | cut -c1-34)" $best
    done
  fi
fi

if [ "$trace_items" -gt 0 ]; then
  gen --out "$work/trace1" --items "$trace_items" --folders 10 --contacts 20 --seed 5
  gen --out "$work/trace2" --items $((trace_items * 2)) --folders 10 --contacts 40 --seed 5
  echo "== Wine server requests per item (stores of $trace_items and $((trace_items * 2)) items, the difference)"
  end_wine
  traced=1
  i=0
  for build in "${builds[@]}"; do
    for size in 1 2; do
      export WINEPREFIX=$build/wineprefix
      "$wineserver" -k >/dev/null 2>&1 || true
      "$wineserver" -w
      # Started apart from this shell's jobs; -k ends it and -w waits for it to be gone.
      ("$wineserver" -f -d1 2>"$work/trace.txt" </dev/null &)
      sleep 1
      run "$build" "$work/trace$size" "trace-$i-$size"
      "$wineserver" -k >/dev/null 2>&1 || true
      "$wineserver" -w
      /usr/bin/python3 "$here/server_requests.py" "$work/trace.txt" --top 15 \
        --first gwmbox-host.exe >"$work/requests-$i-$size.txt"
      rm -f "$work/trace.txt"
    done
    unset WINEPREFIX
    items1=$(value "trace-$i-1" written)
    items2=$(value "trace-$i-2" written)
    echo "$(tree_name "$build"): $items1 and $items2 items written"
    for program in gwengine.exe gwmbox-host.exe all; do
      n1=$(awk -v p="$program" '$1 == "requests" && (p == "all" || $2 == p) { s += $3 } END { print s + 0 }' "$work/requests-$i-1.txt")
      n2=$(awk -v p="$program" '$1 == "requests" && (p == "all" || $2 == p) { s += $3 } END { print s + 0 }' "$work/requests-$i-2.txt")
      printf '  %-16s %7.1f requests per item\n' "$program" "$(echo "($n2 - $n1) / ($items2 - $items1)" | bc -l)"
    done
    echo "  most frequent per item (engine, converter):"
    join -j1 <(awk '$1 == "request" { print $2 ":" $3, $4 }' "$work/requests-$i-2.txt" | sort) \
      <(awk '$1 == "request" { print $2 ":" $3, $4 }' "$work/requests-$i-1.txt" | sort) |
      awk -v d=$((items2 - items1)) '{ printf "    %-40s %6.2f\n", $1, ($2 - $3) / d }' | sort -k2 -nr | head -20
    i=$((i + 1))
  done
fi
