#!/usr/bin/env bash
# vrn-ics sync on a calendar of 725 events and a vdir, whole processes run by turns (standard
# input from /dev/null, output to a file), each with its ratio to the first command's in the same
# run:
#   a sync with nothing changed, against vrn-ics --version (the program's own start, libical
#     included): it looks at the vdir's names, sizes and times and reads no file;
#   a first sync into an empty vdir, against khal import --batch of the same events (vrn-ics's
#     export) into an empty vdir.
# Not a test; run by hand:
#
#   bench/ics_sync.sh [build directory] [runs]     (default: build, 40)
#
# Needs python3 (to write the data files), a C compiler and khal.
set -euo pipefail
. "$(dirname "$0")/bench_data.sh" ics-sync "${1:-}"
runs="${2:-40}"
ics="$build/bin/vrn-ics"
[ -x "$ics" ] || { echo "no $ics: build the target vrn-ics first (it needs libical-dev)" >&2; exit 1; }
khal="$(command -v khal)" || { echo "khal is not installed" >&2; exit 1; }
cc -O2 -o "$work/spawn_compare" "$repo/bench/spawn_compare.c"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export VRN_DRIVE_C="$work/run/C" TZ=UTC LC_ALL=C.UTF-8
mkdir -p "$HOME/.config/khal"
cd "$work"  # no VRN.DAT here: the data directory is C:\VRN

# The seed of every first sync: C:\VRN with the 725 events, an empty vdir for each program.
write_data_files full
mkdir -p seed/C seed/vdir seed/khal
cp -a "$data" seed/C/VRN
printf '[calendars]\n[[main]]\npath = %s\n' "$work/run/khal" > "$HOME/.config/khal/config"
VRN_DRIVE_C="$work/seed/C" "$ics" export "$work/725.ics" > /dev/null
[ "$(grep -c '^BEGIN:VEVENT' 725.ics)" = 725 ] || { echo "the export did not give 725 events" >&2; exit 1; }

# The calendar and the vdir after a first sync, for the sync with nothing changed.
rm -rf run && cp -a seed run
"$ics" sync run/vdir > out.txt
grep -q "725 added" out.txt || { cat out.txt >&2; exit 1; }
"$ics" sync run/vdir > out.txt
grep -q "0 added, 0 changed, 0 deleted in the calendar; 0 added" out.txt || { cat out.txt >&2; exit 1; }

echo "A sync of 725 events with nothing changed (ratio to vrn-ics --version):"
"$work/spawn_compare" "$runs" out.txt \
  version "$ics" --version --- sync "$ics" sync run/vdir
echo "A first sync of 725 events into an empty vdir (ratio to khal import --batch):"
"$work/spawn_compare" "$((runs / 8 + 1))" out.txt -r "$work/seed" "$work/run" \
  khal "$khal" import --batch 725.ics --- vrn-ics "$ics" sync run/vdir
