#!/usr/bin/env bash
# `vrn -e` in a terminal: the time from the start to the complete first screen (clock included)
# and the bytes of the first screen and of a month change (PgDn), on a pseudo-terminal of 80 x 25
# read directly, for TERM=xterm-256color (which has the repeat capability) and TERM=screen
# (which has not). calcurse (on the curses library) is measured beside it on each type when
# installed, its first screen and its month change (m), and the median start of a trivial C
# program that writes one screenful gives the reference for the times.
# Not a test; run by hand:
#
#   bench/calendar_screen.sh [build directory] [runs]     (default: build, 15)
#
# Needs python3 (to write the data files and to drive the terminal) and a C compiler.
set -euo pipefail
. "$(dirname "$0")/bench_data.sh" screen "${1:-}"
runs="${2:-15}"
write_data_files month
cat > "$work/screen.c" <<'C'
#include <stdio.h>
int main(void) { for (int i = 0; i < 24; ++i) puts("................................................................................"); return 0; }
C
cc -O2 -o "$work/screen" "$work/screen.c"
mkdir -p "$work/calcurse" "$work/home"
: > "$work/calcurse/apts"
: > "$work/calcurse/todo"

python3 - "$vrn" "$work" "$data" "$runs" "$(command -v calcurse || true)" <<'PY'
import fcntl, os, pty, re, select, signal, statistics, struct, sys, termios, time
vrn, work, data, runs, calcurse = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5]
clock = re.compile(rb"[0-9]:[0-5][0-9]")

def start(argv, term, cwd):
    pid, fd = pty.fork()
    if pid == 0:
        os.chdir(cwd)
        env = dict(os.environ, TERM=term, VRN_DRIVE_C=work + "/C", HOME=work + "/home")
        env.pop("NO_COLOR", None)
        os.execve(argv[0], argv, env)
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd

def read_until_quiet(fd, quiet, limit=5.0):
    """Bytes until the output has been quiet for `quiet` seconds; the time of the last byte."""
    out, last, end = b"", time.monotonic(), time.monotonic() + limit
    while time.monotonic() < end:
        r, _, _ = select.select([fd], [], [], quiet)
        if not r:
            break
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
        last = time.monotonic()
    return out, last

def stop(pid, fd):
    try:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)
    except (ProcessLookupError, ChildProcessError):
        pass
    os.close(fd)

def run_screen(argv, term, cwd, month_key):
    """The time to the first screen, its bytes, the bytes of a month change, and the first screen."""
    t0 = time.monotonic()
    pid, fd = start(argv, term, cwd)
    first, last = read_until_quiet(fd, 0.3)
    first_ms = (last - t0) * 1000
    os.write(fd, month_key)
    month, _ = read_until_quiet(fd, 0.3)
    stop(pid, fd)
    return first_ms, len(first), len(month), first

def report(name, term, results, note=""):
    times = statistics.median(r[0] for r in results)
    print("  %-9s TERM=%-15s %6.1f ms (%4.1fx)   bytes: first screen %5d, month change %5d%s"
          % (name, term, times, times / ref, statistics.median(r[1] for r in results),
             statistics.median(r[2] for r in results), note))

def run_plain(argv, cwd):
    t0 = time.monotonic()
    pid, fd = start(argv, "xterm-256color", cwd)
    out, last = read_until_quiet(fd, 0.3)
    stop(pid, fd)
    return (last - t0) * 1000, len(out)

ref = statistics.median(run_plain([work + "/screen"], work)[0] for _ in range(runs))
print("start to the last byte of the first screen, median of %d runs (a trivial C program's"
      " screenful: %.1f ms):" % (runs, ref))
for term in ("xterm-256color", "screen"):
    results = [run_screen([vrn, "-e"], term, data, b"\x1b[6~") for _ in range(runs)]
    report("vrn -e,", term, results,
           "" if all(clock.search(r[3]) for r in results)
           else "   (the clock was missing in a first screen)")
    if calcurse:
        report("calcurse,", term, [run_screen([calcurse, "-D", work + "/calcurse"], term, work, b"m")
                                   for _ in range(runs)])
PY
