#!/usr/bin/env bash
# The README's build and install commands on a machine with only what the build-and-run command
# installs (cmake, ninja, g++, the terminfo library and libical): configures the source as they
# do, in a scratch directory, with GoogleTest and Google Benchmark hidden from CMake, and checks that the
# build it sets up makes the programs, their files and manual pages, and no test or benchmark,
# without warnings as errors (a user's or a packager's compiler may warn where ours does not).
set -euo pipefail
source=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "plain configure test: $*" >&2; exit 1; }

build="$work/build"
cmake -S "$source" -B "$build" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log" >&2; fail "the plain configure failed"; }

ninja -C "$build" -t targets all | sed 's/: .*//' >"$work/targets"
for target in bin/vrn bin/vrn-install bin/vrndat-- bin/vrndat90 bin/vrn-ics \
  share/varnel/VRN_HLP.MSG lib/varnel/dist/VRN.EXE man/vrn.1.gz man/vrn-ics.1.gz package/changelog.gz; do
  grep -qx "$target" "$work/targets" || fail "the plain build does not make $target"
done
if grep -E '^(tests|bench)/' "$work/targets" | head -3 | grep .; then
  fail "the plain build makes tests or benchmarks"
fi
grep -q -e '-Werror' "$build/build.ninja" && fail "the plain build treats warnings as errors"
echo "plain configure test: the programs only, without GoogleTest, Google Benchmark or -Werror"
