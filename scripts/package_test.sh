#!/usr/bin/env bash
# Builds the Debian package of a build directory with cpack and checks it with lintian (no
# errors), installs it with dpkg into a private root (its own package database, so the machine's
# packages stay as they are and no root rights are needed), runs the installed programs from
# PATH, runs the set-up from the installed distribution as a normal user (when run as root, as
# the user nobody), and removes the package again, checking that nothing of it is left behind.
set -euo pipefail
# A missing tool skips the test, or fails it where the test command, which installs them, runs it.
for tool in dpkg cpack lintian; do
  command -v "$tool" >/dev/null && continue
  if [ -n "${VRN_E2E_REQUIRE_PROGRAMS:-}" ] && [ "$VRN_E2E_REQUIRE_PROGRAMS" != 0 ]; then
    echo "package test: $tool is not installed; the test command installs it" >&2
    exit 1
  fi
  echo "package test: $tool is not installed"
  exit 77
done
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The other user reaches the installed files through it.
chmod 755 "$work"

fail() { echo "package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/package" >/dev/null)
deb=$(ls "$work"/package/varnel_*.deb)

# lintian warns when it runs as root; its findings are what counts.
if ! lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian found errors in $(basename "$deb")"
fi

root="$work/root"
mkdir -p "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/info"
touch "$root/var/lib/dpkg/status"
# Its dependencies (the C library and the terminfo library) are on the machine, not in the
# private database.
dpkg=(dpkg --root="$root" --force-not-root --force-depends --force-script-chrootless)
log="$work/dpkg.log"
"${dpkg[@]}" -i "$deb" >"$log" 2>&1 || { cat "$log" >&2; exit 1; }

export PATH="$root/usr/bin:$PATH"
version=$(vrn --version) || fail "vrn --version failed"
[[ "$version" == "vrn (Varnel) "* ]] || fail "unexpected version: $version"
package_version=$(dpkg-deb -f "$deb" Version)
[ "${version#vrn (Varnel) }" = "$package_version" ] ||
  fail "vrn is $version, the package $package_version"
changelog_version=$(zcat "$root/usr/share/doc/varnel/changelog.gz" |
  dpkg-parsechangelog -l- -SVersion)
[ "$changelog_version" = "$package_version" ] ||
  fail "the changelog's last version is $changelog_version, the package's $package_version"
programs="vrn-install vrndat-- vrndat90"
[ -x "$root/usr/bin/vrn-ics" ] && programs="$programs vrn-ics"
for program in $programs; do
  "$program" --help | grep -q "^Usage: $program" || fail "$program --help"
done
# vrn starts at every login: it loads only the C library, and the terminfo library when it draws
# on a terminal, by its soname, which dpkg-shlibdeps does not see: the package depends on the
# package that holds it.
needed=$(objdump -p "$root/usr/bin/vrn" | awk '$1 == "NEEDED" {print $2}' |
  grep -v -E '^(libc\.so\.|ld-linux)' || true)
[ -z "$needed" ] || fail "vrn loads at every start: $needed"
soname=$(sed -n 's/^VRN_TERMINFO_SONAME:STRING=//p' "$build/CMakeCache.txt")
holder=$(dpkg-query -S "*/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/$soname" 2>/dev/null |
  head -1 | cut -d: -f1)
[ -n "$holder" ] || fail "no package of the machine holds $soname"
dpkg-deb -f "$deb" Depends | tr ',|' '\n\n' | awk '{print $1}' | grep -qx "$holder" ||
  fail "the package does not depend on $holder, which holds $soname: $(dpkg-deb -f "$deb" Depends)"
dist="$root/usr/lib/varnel/dist"
[ -x "$dist/VRN.EXE" ] || fail "the distribution's VRN.EXE cannot be run"
[ -f "$root/usr/share/man/man1/vrn.1.gz" ] || fail "the manual page vrn(1) is missing"
[ -f "$root/usr/share/varnel/VRN_HLP.MSG" ] || fail "the help file is missing"
# The sync's systemd user units come with vrn-ics, and nothing enables them.
if [ -x "$root/usr/bin/vrn-ics" ]; then
  for unit in vrn-ics-sync.service vrn-ics-sync.timer; do
    [ -f "$root/usr/lib/systemd/user/$unit" ] || fail "the unit $unit is missing"
  done
  [ -z "$(find "$root" -path "$root/var" -prune -o -type l -name 'vrn-ics-sync.*' -print)" ] ||
    fail "the package enables a unit of the sync"
fi

# The set-up as a normal user, from the distribution installed with the programs (which that
# user cannot write): Enter at both prompts and Y copy it into C:\VRN of the user's data home.
if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1 && command -v setpriv >/dev/null; then
  home="$work/home"
  mkdir "$home"
  chown nobody: "$home"
  as_nobody=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups
    env -u XDG_DATA_HOME -u VRN_DRIVE_A -u VRN_DRIVE_C HOME="$home" PATH="$PATH")
  out=$(printf '\r\rY\r' | "${as_nobody[@]}" vrn-install 2>&1) ||
    fail "vrn-install as a normal user ended with $?: $out"
  grep -q "Set up completed." <<<"$out" || fail "vrn-install as a normal user: $out"
  installed="$home/.local/share/vrn/C/VRN"
  for name in VRN.EXE VRNDAT--.EXE VRNDAT90.EXE VRN_HLP.MSG VRN.DOC README.TXT; do
    cmp -s "$dist/$name" "$installed/$name" || fail "vrn-install did not copy $name"
  done
  [ "$(stat -c %U "$installed/VRN.EXE")" = nobody ] || fail "the copies are not the user's"
  "${as_nobody[@]}" "$installed/VRN.EXE" --version | grep -q "^vrn (Varnel) " ||
    fail "the copied VRN.EXE does not run"
else
  echo "package test: the set-up as another user is not checked (needs root and the user nobody)"
fi

"${dpkg[@]}" -r varnel >"$log" 2>&1 || { cat "$log" >&2; exit 1; }
left=$(find "$root" -path "$root/var" -prune -o -type f -print)
[ -z "$left" ] || fail "files left after removal: $left"
"${dpkg[@]}" -s varnel >/dev/null 2>&1 && fail "the package is still installed"
echo "package test: checked, installed, ran and removed $(basename "$deb")"
