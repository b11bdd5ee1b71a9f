#!/usr/bin/env bash
# The processor time `vrn -e` uses while the month calendar waits for a key: the program runs in
# a tmux pane of 80 x 25 on a small prepared data directory, and its user and system time
# is read before and after it has waited for a number of seconds (default 10)
# with the clock running. Not a test; run by hand:
#
#   bench/calendar_idle.sh [build directory] [seconds]     (default: build, 10)
#
# Needs tmux and python3 (to write the data files).
set -euo pipefail
. "$(dirname "$0")/bench_data.sh" idle "${1:-}"
seconds="${2:-10}"
socket="vrn-idle-$$"
cleanup() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$work"
}
write_data_files month

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$data" \
  "echo \$\$ > '$work/pid'; exec env TERM=xterm-256color VRN_DRIVE_C='$work/C' '$vrn' -e"
for _ in $(seq 100); do
  tmux -L "$socket" capture-pane -p -t 0 | grep -q "F1-Help" && break
  sleep 0.1
done
tmux -L "$socket" capture-pane -p -t 0 | grep -q "F1-Help" ||
  { echo "the calendar did not come up:" >&2; tmux -L "$socket" capture-pane -p -t 0 >&2; exit 1; }
pid="$(cat "$work/pid")"
sleep 1  # the start is over

# Processor time in nanoseconds (/proc/<pid>/schedstat, finer than the clock ticks of stat), of
# the whole process and of each of its threads (the main thread runs the calendar; the other one
# reads the keys, runs the timer tick with the clock and draws the screen).
cpu_ns() { awk '{print $1}' "$1"; }
process_ns() { local sum=0; for t in /proc/"$pid"/task/*; do sum=$((sum + $(cpu_ns "$t/schedstat"))); done; echo "$sum"; }
threads() { for t in /proc/"$pid"/task/*; do echo "$(basename "$t") $(cpu_ns "$t/schedstat")"; done; }
before="$(process_ns)"
threads > "$work/before"
sleep "$seconds"
after="$(process_ns)"
threads > "$work/after"
echo "vrn -e waiting for a key for ${seconds} s with the clock running:" \
     "$(( (after - before) / 1000 )) us of processor time"
join "$work/before" "$work/after" | while read -r tid t0 t1; do
  role="timer, keys and screen thread"
  [ "$tid" = "$pid" ] && role="main thread (the calendar's key loop)"
  echo "  $role: $(( (t1 - t0) / 1000 )) us"
done

tmux -L "$socket" send-keys -t 0 Escape
sleep 0.3
tmux -L "$socket" send-keys -t 0 y
