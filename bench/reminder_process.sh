#!/usr/bin/env bash
# The whole `vrn -r` at login, as a process: a full event table of 725 events with none due
# (no tones), input not a terminal. Compares its wall time (hyperfine) and peak memory
# (/usr/bin/time -v) with a trivial C++ program. Not a test; run by hand:
#
#   bench/reminder_process.sh [build directory]     (default: build)
#
# Needs hyperfine, python3 (to write the data files) and a C++ compiler.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "${1:-$repo/build}" && pwd)"
vrn="$build/bin/vrn"
[ -x "$vrn" ] || { echo "no $vrn: build the target vrn first" >&2; exit 1; }

work="$(mktemp -d "${VRN_BENCH_DIR:-${TMPDIR:-/tmp}}/vrn-process-XXXXXX")"
trap 'rm -rf "$work"' EXIT
data="$work/C/VRN"
mkdir -p "$data"

# VRN.DAT with 725 events in 2048 to 2050 (far beyond any notice period and never past),
# VRN_CAT.DAT with the two standard categories and VRN_COL.DAT with the standard colours.
python3 - "$data" <<'PY'
import struct, sys
data = sys.argv[1]

def pstring(text, capacity):
    b = text.encode("ascii")
    return bytes([len(b)]) + b + bytes(capacity - len(b))

slots = []
for i in range(725):  # in date order, as the program keeps them
    year, month, day = 2048 + i // 336, 1 + (i % 336) // 28, 1 + i % 28
    slots.append(pstring("Event %d" % i, 50) + pstring("MSC", 3) + b" " +
                 struct.pack("<iBh", year * 10000 + month * 100 + day, 3, 9999))
with open(data + "/VRN.DAT", "wb") as f:
    f.write(struct.pack("<hh10sh", 725, 0, bytes(10), 0) + b"".join(slots))

categories = [("MSC", " = Miscellaneous"), ("HOL", " = Holidays")]
image = b""
for code, text in categories:
    image += pstring(code, 3) + pstring(text.ljust(27), 27)
image += bytes(32 * (15 - len(categories))) + struct.pack("<h", len(categories))
with open(data + "/VRN_CAT.DAT", "wb") as f:
    f.write(image)
with open(data + "/VRN_COL.DAT", "wb") as f:
    f.write(bytes([7, 15, 13, 1, 4, 0, 5, 1]))
PY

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
