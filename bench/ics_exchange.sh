#!/usr/bin/env bash
# vrn-ics beside calcurse on the same files, whole processes run by turns (standard input from
# /dev/null, output to a file), each with its ratio to calcurse's in the same run:
#   import of 725 events (vrn-ics's own export of a full calendar) into an empty calendar;
#   export of those 725 events to standard output;
#   a file of 10,000 events, which vrn-ics reads and reports and then refuses (the calendar
#     holds 725), against calcurse importing all of them.
# Every run starts from the same files. Not a test; run by hand:
#
#   bench/ics_exchange.sh [build directory] [runs]     (default: build, 40)
#
# Needs python3 (to write the data files), a C compiler and calcurse.
set -euo pipefail
. "$(dirname "$0")/bench_data.sh" ics "${1:-}"
runs="${2:-40}"
ics="$build/bin/vrn-ics"
[ -x "$ics" ] || { echo "no $ics: build the target vrn-ics first (it needs libical-dev)" >&2; exit 1; }
calcurse="$(command -v calcurse)" || { echo "calcurse is not installed" >&2; exit 1; }
cc -O2 -o "$work/spawn_compare" "$repo/bench/spawn_compare.c"
export HOME="$work/home" VRN_DRIVE_C="$work/run/C"
mkdir -p "$HOME"
cd "$work"  # no VRN.DAT here: the data directory is C:\VRN

# The seed of every run: C:\VRN and calcurse's directory, both empty or both with the 725 events.
write_data_files full
mkdir -p seed-empty/C seed-full/C seed-empty/calcurse seed-full/calcurse
cp -a "$data" seed-full/C/VRN
cp -a "$data" seed-empty/C/VRN
python3 - seed-empty/C/VRN/VRN.DAT <<'PY'
import sys
open(sys.argv[1], "wb").write(bytes(45691))
PY
VRN_DRIVE_C="$work/seed-full/C" "$ics" export "$work/725.ics" > /dev/null
"$calcurse" -D seed-full/calcurse -i 725.ics > /dev/null
[ "$(grep -c '^BEGIN:VEVENT' 725.ics)" = 725 ] || { echo "the export did not give 725 events" >&2; exit 1; }

python3 - 10000.ics <<'PY'
import sys
with open(sys.argv[1], "w", newline="") as f:
    f.write("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\n")
    for i in range(10000):
        y, d = 2048 + i // 3360, i % 3360
        f.write("BEGIN:VEVENT\r\nUID:e%d@bench\r\nDTSTAMP:20240101T000000Z\r\n"
                "DTSTART;VALUE=DATE:%04d%02d%02d\r\nSUMMARY:Event %d\r\nCATEGORIES:MSC\r\n"
                "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Event %d\r\nTRIGGER:-P3D\r\n"
                "END:VALARM\r\nEND:VEVENT\r\n" % (i, y, 1 + d // 280, 1 + d % 28, i, i))
    f.write("END:VCALENDAR\r\n")
PY
VRN_DRIVE_C="$work/seed-empty/C" "$ics" import --dry-run 10000.ics > out.txt 2>&1 &&
  { echo "vrn-ics did not refuse 10,000 events:" >&2; cat out.txt >&2; exit 1; }
grep -q "holds at most 725 events" out.txt || { cat out.txt >&2; exit 1; }

echo "Import of 725 events into an empty calendar (ratio to calcurse):"
"$work/spawn_compare" "$runs" out.txt -r "$work/seed-empty" "$work/run" \
  calcurse "$calcurse" -D run/calcurse -i 725.ics --- vrn-ics "$ics" import 725.ics
echo "Export of 725 events to standard output (ratio to calcurse):"
"$work/spawn_compare" "$runs" out.txt -r "$work/seed-full" "$work/run" \
  calcurse "$calcurse" -D run/calcurse -xical --- vrn-ics "$ics" export
echo "A file of 10,000 events: calcurse imports them, vrn-ics reads, reports and refuses them:"
"$work/spawn_compare" "$((runs / 4 + 1))" out.txt -r "$work/seed-empty" "$work/run" \
  calcurse "$calcurse" -D run/calcurse -i 10000.ics --- vrn-ics "$ics" import 10000.ics
