#!/usr/bin/env bash
# The whole Quick Add from the command line as a process, on a table of 724 events (one slot
# left), input and output not a terminal, beside `vrn -r` on the same table. Both load, check
# and sort the table; Quick Add should cost no more than the reminder run. Quick Add also writes
# the table back (a durable replace of VRN.DAT: fsync and rename), which the reminder run on this
# table, where nothing changes, leaves out; a third run, a Quick Add that ends in its correction
# menu and adds nothing (no input: the menu is left with Esc), shows the cost without that write.
# Each run starts from the same VRN.DAT. Not a test; run by hand:
#
#   bench/quickadd_process.sh [build directory]     (default: build)
#
# Needs hyperfine, python3 (to write the data files) and GNU date.
set -euo pipefail
. "$(dirname "$0")/bench_data.sh" quickadd "${1:-}"
write_data_files full
# One slot free: the count of the full table less one.
python3 - "$data/VRN.DAT" <<'PY'
import struct, sys
with open(sys.argv[1], "r+b") as f:
    f.write(struct.pack("<h", 724))
PY
cp "$data/VRN.DAT" "$work/VRN.DAT.724"

export VRN_DRIVE_C="$work/C"
cd "$data"
# A day within the coming year, so that the conflict check scans the table.
day="$(date -d '+30 days' +%m-%d-%Y)"
add=("$vrn" "$day" MSC 3 "2:15" PM Meeting with the bench)
menu=("$vrn" "$day" XYZ 3 "2:15" PM Meeting with the bench)

# One run first: it must add the event and print the confirmation.
"${add[@]}" < /dev/null > "$work/first-run.txt" 2>&1 || { cat "$work/first-run.txt"; exit 1; }
grep -q "Event added." "$work/first-run.txt" ||
  { echo "Quick Add did not add the event:" >&2; cat "$work/first-run.txt" >&2; exit 1; }
python3 - "$data/VRN.DAT" <<'PY'
import struct, sys
count = struct.unpack("<h", open(sys.argv[1], "rb").read(2))[0]
assert count == 725, "the table holds %d events, not 725" % count
PY

restore="cp '$work/VRN.DAT.724' '$data/VRN.DAT'"
quoted="$(printf "'%s' " "${add[@]}")"
quoted_menu="$(printf "'%s' " "${menu[@]}")"
hyperfine --warmup 5 --runs 100 --export-json "$work/times.json" --prepare "$restore" \
  --command-name "vrn (Quick Add)" "$quoted < /dev/null" \
  --command-name "vrn -r" "'$vrn' -r < /dev/null" \
  --command-name "vrn (Quick Add, no add)" "$quoted_menu < /dev/null"

python3 - "$work/times.json" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
for r in results:
    print("%-24s median %.2f ms, mean %.2f ms" % (r["command"], r["median"] * 1000, r["mean"] * 1000))
print("ratio Quick Add / vrn -r (median): %.2f" % (results[0]["median"] / results[1]["median"]))
PY

peak() {
  eval "$restore"
  /usr/bin/time -v "$@" < /dev/null 2>&1 >/dev/null | awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}'
}
echo "peak memory (max RSS): Quick Add $(peak "${add[@]}") kB, vrn -r $(peak "$vrn" -r) kB"
