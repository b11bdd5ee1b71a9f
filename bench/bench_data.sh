# Shared by the benchmark scripts, which source it:
#
#   . "$(dirname "$0")/bench_data.sh" NAME [build directory]     (default: build)
#
# finds the built vrn ($vrn, in $build), makes a working directory ($work, named after NAME and
# removed at exit by the function cleanup, which a script may extend) that holds drive C: with the
# data directory C:\VRN ($data), and gives write_data_files, which writes VRN.DAT, VRN_CAT.DAT with
# the two standard categories and VRN_COL.DAT with the standard colours into $data:
#
#   write_data_files month     ten events from today on, one every second day (none past, so the
#                              start shows no notices)
#   write_data_files full      725 events in 2048 to 2050 (far beyond any notice period and never
#                              past), in date order, as the program keeps them
#   write_data_files due20     20 events from tomorrow on, one a day, each with a notice period
#                              that reaches today: the report has 20 lines
#   write_data_files past65    65 events in 1995 (past, not repeating: the start archives them)
#                              and 660 of the full table's
#
# Needs python3.
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${2:-$repo/build}" && pwd)"
vrn="$build/bin/vrn"
[ -x "$vrn" ] || { echo "no $vrn: build the target vrn first" >&2; exit 1; }

work="$(mktemp -d "${VRN_BENCH_DIR:-${TMPDIR:-/tmp}}/vrn-$1-XXXXXX")"
cleanup() { rm -rf "$work"; }
trap 'cleanup' EXIT
data="$work/C/VRN"
mkdir -p "$data"

write_data_files() {
  python3 - "$data" "$1" <<'PY'
import datetime, struct, sys
data, kind = sys.argv[1], sys.argv[2]

def pstring(text, capacity):
    b = text.encode("ascii")
    return bytes([len(b)]) + b + bytes(capacity - len(b))

def slot(description, year, month, day, notify):
    return (pstring(description, 50) + pstring("MSC", 3) + b" " +
            struct.pack("<iBh", year * 10000 + month * 100 + day, notify, 9999))

slots = []
if kind == "month":
    today = datetime.date.today()
    for i in range(10):
        d = today + datetime.timedelta(days=i * 2)
        slots.append(slot(("Event %d" % i).ljust(50), d.year, d.month, d.day, 0))
elif kind == "full":
    for i in range(725):
        slots.append(slot("Event %d" % i, 2048 + i // 336, 1 + (i % 336) // 28, 1 + i % 28, 3))
elif kind == "due20":
    today = datetime.date.today()
    for i in range(20):
        d = today + datetime.timedelta(days=i + 1)
        slots.append(slot("Event %d" % i, d.year, d.month, d.day, 28))
elif kind == "past65":
    for i in range(65):
        slots.append(slot("Old event %d" % i, 1995, 1 + i // 28, 1 + i % 28, 3))
    for i in range(660):
        slots.append(slot("Event %d" % i, 2048 + i // 336, 1 + (i % 336) // 28, 1 + i % 28, 3))
else:
    sys.exit("write_data_files: month, full, due20 or past65, not " + kind)
count = len(slots)
slots += [bytes(63)] * (725 - count)
with open(data + "/VRN.DAT", "wb") as f:
    f.write(struct.pack("<hh10sh", count, 0, bytes(10), 0) + b"".join(slots))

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
}
