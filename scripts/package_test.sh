#!/usr/bin/env bash
# Builds the Debian package of a build directory with cpack, installs it with dpkg into a
# private root (its own package database, so the machine's packages stay as they are and no
# root rights are needed), runs the installed programs from PATH and removes the package again,
# checking that nothing of it is left behind.
set -euo pipefail
command -v dpkg >/dev/null && command -v cpack >/dev/null || { echo "no dpkg or cpack"; exit 77; }
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/varnel_*.deb)

root="$work/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# Its dependencies (the C and C++ run-time libraries) are on the machine, not in the private
# database.
dpkg=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless)
log="$work/dpkg.log"
"${dpkg[@]}" -i "$deb" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }

fail() { echo "package test: $*" >&2; exit 1; }
export PATH="$root/usr/bin:$PATH"
version=$(vrn --version) || fail "vrn --version failed"
[[ "$version" == "vrn (Varnel) "* ]] || fail "unexpected version: $version"
programs="vrn-install vrndat-- vrndat90"
[ -x "$root/usr/bin/vrn-ics" ] && programs="$programs vrn-ics"
for program in $programs; do
  "$program" --help | grep -q "^Usage: $program" || fail "$program --help"
done
[ -x "$root/usr/share/vrn/dist/VRN.EXE" ] || fail "the distribution's VRN.EXE cannot be run"
[ -f "$root/usr/share/man/man1/vrn.1" ] || fail "the manual page vrn(1) is missing"
[ -f "$root/usr/share/vrn/VRN_HLP.MSG" ] || fail "the help file is missing"

"${dpkg[@]}" -r varnel >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
left=$(find "$root" -path "$root/var" -prune -o -type f -print)
[ -z "$left" ] || fail "files left after removal: $left"
"${dpkg[@]}" -s varnel >/dev/null 2>&1 && fail "the package is still installed"
echo "package test: installed, ran and removed $(basename "$deb")"
