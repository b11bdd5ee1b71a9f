#!/usr/bin/env bash
# Builds the fuzz targets with clang (build-fuzz), writes their seed corpus and runs each one for
# the given number of seconds (default 60), printing the executions and executions per second.
# The corpus each target grows is kept in build-fuzz/corpus/<target>; inputs that break a check
# are written to build-fuzz/crashes. Exits nonzero when a target found one.
#   scripts/fuzz.sh [seconds per target] [jobs]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${2:-$(nproc)}
if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed; the fuzz targets are not run" >&2
  exit 0
fi

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRN_FUZZ=ON \
  -DVRN_TESTS=OFF -DVRN_BENCH=OFF -DVRN_WERROR=ON >/dev/null
cmake --build build-fuzz -j "$jobs" >/dev/null

corpus=build-fuzz/corpus
crashes=build-fuzz/crashes
mkdir -p "$corpus" "$crashes"
build-fuzz/fuzz/fuzz_seeds "$corpus" build-fuzz/share/varnel/VRN_HLP.MSG

status=0
total=0
printf '%-14s %12s %10s %8s\n' target executions 'exec/s' inputs
targets="event_file side_files record_files help_file"
[ -x build-fuzz/fuzz/fuzz_ics_import ] && targets="$targets ics_import"
for target in $targets; do
  log=build-fuzz/fuzz_${target}.log
  if ! build-fuzz/fuzz/fuzz_${target} -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$crashes/${target}-" -max_len=50000 "$corpus/$target" >"$log" 2>&1; then
    status=1
    echo "fuzz_${target}: a check broke; see $log" >&2
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
  inputs=$(find "$corpus/$target" -type f | wc -l)
  printf '%-14s %12s %10s %8s\n' "$target" "${runs:-0}" "${rate:-0}" "$inputs"
  total=$((total + ${runs:-0}))
done
echo "total executions: $total"
exit $status
