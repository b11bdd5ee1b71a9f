#!/usr/bin/env bash
# `vrn -r` as it runs at login, from cron or from a script: whole processes, input from /dev/null
# and output to a file, run by turns with a trivial C program (`int main(){}`, gcc -O2), a
# trivial C++ iostream program, a reference build's `vrn -r` when one is named and, when installed,
# remind and calcurse on the same events. Prints each one's median and its ratio to the trivial C
# program. Not a test; run by hand:
#
#   bench/process_start.sh [build directory] [runs] [reference build directory]
#                                                     (default: build, 200, no reference)
#
# The reference (an earlier commit's build directory, say) runs in the same rotation, under the
# same load, as "reference vrn -r".
# Three runs: 725 events with nothing due; 20 reminder lines (20 events in the coming days);
# 65 past events archived at the start (the data is put back before every run, untimed).
# Needs python3 (to write the data files) and a C and a C++ compiler.
set -euo pipefail
. "$(dirname "$0")/bench_data.sh" start "${1:-}"
runs="${2:-200}"
reference=""
if [ -n "${3:-}" ]; then
  reference="$(cd "$3" && pwd)/bin/vrn"
  [ -x "$reference" ] || { echo "no $reference: build the target vrn there first" >&2; exit 1; }
fi

cc -O2 -o "$work/spawn_compare" "$repo/bench/spawn_compare.c"
echo 'int main(){}' > "$work/trivial.c"
cc -O2 -o "$work/trivial-c" "$work/trivial.c"
cat > "$work/trivial.cpp" <<'CPP'
#include <iostream>
int main() { std::cout << "Today is a day." << std::endl; }
CPP
c++ -O2 -o "$work/trivial-cpp" "$work/trivial.cpp"
export VRN_DRIVE_C="$work/C"
export HOME="$work/home"
mkdir -p "$HOME"

# Remind's and calcurse's files of the same events (all-day reminders).
peers() {  # peers KIND
  python3 - "$work/peers-$1" "$1" <<'PY'
import datetime, os, sys
out, kind = sys.argv[1], sys.argv[2]
os.makedirs(out, exist_ok=True)
today = datetime.date.today()
if kind == "full":
    dates = [datetime.date(2048 + i // 336, 1 + (i % 336) // 28, 1 + i % 28) for i in range(725)]
    notice = 3
else:
    dates = [today + datetime.timedelta(days=i + 1) for i in range(20)]
    notice = 28
with open(out + "/reminders.rem", "w") as f:
    for i, d in enumerate(dates):
        f.write("REM %d %s %d +%d MSG Event %d %%b\n" % (d.day, d.strftime("%b"), d.year, notice, i))
with open(out + "/apts", "w") as f:
    for i, d in enumerate(dates):
        f.write("%s [1] Event %d\n" % (d.strftime("%m/%d/%Y"), i))
open(out + "/todo", "w").close()
PY
}

compare() {  # compare TITLE KIND [-r SEED DIR]
  local title="$1" kind="$2"
  shift 2
  local -a cmds=(C "$work/trivial-c" --- "vrn -r" "$vrn" -r)
  [ -n "$reference" ] && cmds+=(--- "reference vrn -r" "$reference" -r)
  cmds+=(--- "C++ iostream" "$work/trivial-cpp")
  if [ "$kind" != past65 ]; then
    peers "$kind"
    local days=1
    [ "$kind" = due20 ] && days=29
    if command -v remind > /dev/null; then
      cmds+=(--- remind "$(command -v remind)" "$work/peers-$kind/reminders.rem")
    fi
    if command -v calcurse > /dev/null; then
      cmds+=(--- calcurse "$(command -v calcurse)" -D "$work/peers-$kind" -d "$days")
      HOME="$HOME" "$(command -v calcurse)" -D "$work/peers-$kind" -d 1 > /dev/null 2>&1 || true
    fi
  fi
  echo "$title (ratios to the trivial C program):"
  "$work/spawn_compare" "$runs" "$work/out.txt" "$@" "${cmds[@]}"
}

write_data_files full
"$vrn" -r < /dev/null > "$work/out.txt" 2>&1
grep -q "There are no current or upcoming events." "$work/out.txt" ||
  { echo "vrn -r did not give the report:" >&2; cat "$work/out.txt" >&2; exit 1; }
compare "vrn -r, 725 events, nothing due, output to a file" full

write_data_files due20
"$vrn" -r < /dev/null > "$work/out.txt" 2>&1
[ "$(grep -c "Event" "$work/out.txt")" = 20 ] ||
  { echo "vrn -r did not give 20 lines:" >&2; cat "$work/out.txt" >&2; exit 1; }
compare "vrn -r, 20 reminder lines, output to a file" due20

write_data_files past65
cp -a "$data" "$work/seed"
compare "vrn -r archiving 65 past events (data put back before every run)" past65 \
  -r "$work/seed" "$data"
"$vrn" -r < /dev/null > /dev/null 2>&1 || true
syscalls() {  # syscalls NAME PROGRAM
  rm -rf "$data" && cp -a "$work/seed" "$data"
  strace -f -c -o "$work/strace.txt" "$2" -r < /dev/null > /dev/null 2>&1 || true
  echo "  system calls of one archiving run of $1: $(awk '/total/ {print $4}' "$work/strace.txt")," \
       "fsyncs: $(awk '$NF == "fsync" {print $4}' "$work/strace.txt")"
}
if command -v strace > /dev/null; then
  syscalls "vrn -r" "$vrn"
  [ -z "$reference" ] || syscalls "reference vrn -r" "$reference"
fi
true
