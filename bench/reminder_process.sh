#!/usr/bin/env bash
# The whole `vrn -r` at login, as a process: a full event table of 725 events with none due
# (no tones), input not a terminal. Compares its wall time (hyperfine) and peak memory
# (/usr/bin/time -v) with a trivial C++ program. Not a test; run by hand:
#
#   bench/reminder_process.sh [build directory]     (default: build)
#
# Needs hyperfine, python3 (to write the data files) and a C++ compiler.
set -euo pipefail
. "$(dirname "$0")/bench_data.sh" process "${1:-}"
write_data_files full

cat > "$work/trivial.cpp" <<'CPP'
#include <cstdio>
int main() { std::puts("Today is a day."); }
CPP
c++ -O2 -o "$work/trivial" "$work/trivial.cpp"

export VRN_DRIVE_C="$work/C"
cd "$data"
# One run first: it must end normally and leave the table as it was.
before="$(sha256sum VRN.DAT)"
"$vrn" -r < /dev/null > "$work/first-run.txt" 2>&1 || { cat "$work/first-run.txt"; exit 1; }
grep -q "There are no current or upcoming events." "$work/first-run.txt" ||
  { echo "vrn -r did not give the report:" >&2; cat "$work/first-run.txt" >&2; exit 1; }
[ "$(sha256sum VRN.DAT)" = "$before" ] || echo "note: VRN.DAT changed during the run" >&2

hyperfine --warmup 5 --runs 100 --export-json "$work/times.json" \
  --command-name "vrn -r" "'$vrn' -r < /dev/null" \
  --command-name "trivial C++ program" "'$work/trivial' < /dev/null"

python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
for r in results:
    print("%-22s median %.2f ms" % (r["command"], r["median"] * 1000))
print("ratio (median): %.2f" % (results[0]["median"] / results[1]["median"]))
PY

peak() {
  /usr/bin/time -v "$@" < /dev/null 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
}
echo "peak memory (max RSS): vrn -r $(peak "$vrn" -r) kB, trivial C++ program $(peak "$work/trivial") kB"
