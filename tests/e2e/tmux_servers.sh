#!/bin/sh
# The tmux servers of one build's end-to-end tests, whose socket names start with PREFIX (see
# CMakeLists.txt), and their sockets in tmux's socket directory:
#
#   tmux_servers.sh clear PREFIX    before the tests: ends those an interrupted run left
#   tmux_servers.sh check PREFIX    after them: fails when the run left any, and ends them
set -eu
mode=$1
prefix=$2
dir="${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)"
left=0
for socket in "$dir/$prefix"*; do
  [ -S "$socket" ] || continue
  left=$((left + 1))
  echo "left behind: $socket"
  tmux -S "$socket" kill-server 2>/dev/null || true
  rm -f "$socket"
done
[ "$mode" = clear ] || [ "$left" -eq 0 ]
