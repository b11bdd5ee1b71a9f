#!/usr/bin/env bash
# Builds everything and runs every test: once in a normal build (unit and end-to-end tests, the
# package), once with AddressSanitizer and UndefinedBehaviorSanitizer (unit tests), once with
# clang as a release is built (unit tests), and, when clang is there, each fuzz target for a few
# seconds (scripts/fuzz.sh runs them longer). Every build has the tests on and treats warnings as
# errors. Installs what the build and the tests need on a Debian machine first.
set -euo pipefail
cd "$(dirname "$0")/.."

# What the build needs, and what the tests need besides.
scripts/packages.sh cmake ninja-build g++ libncurses-dev clang libclang-rt-14-dev libgtest-dev \
  libgmock-dev libbenchmark-dev tmux faketime dpkg-dev lintian pkg-config libical-dev calcurse khal \
  radicale vdirsyncer

# The tests' log shows the failures in full and the summary; a passing test is no line of it.
# Every program the tests run is installed above: a test that finds one missing fails instead of
# skipping.
run_tests() {
  VRN_E2E_REQUIRE_PROGRAMS=1 ctest --output-on-failure -j "$jobs" "$@" |
    grep -v -E '^ *([0-9]+/[0-9]+ Test +#[0-9]+: .* Passed +[0-9.]+ sec|Start +[0-9]+: .*)$'
}

jobs=$(nproc)
checked=(-G Ninja -DVRN_TESTS=ON -DVRN_WERROR=ON)
cmake -S . -B build "${checked[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVRN_BENCH=ON >/dev/null
cmake --build build -j "$jobs"
run_tests --test-dir build

cmake -S . -B build-asan "${checked[@]}" -DCMAKE_BUILD_TYPE=Debug -DVRN_SANITIZE=ON \
  -DVRN_BENCH=OFF >/dev/null
cmake --build build-asan -j "$jobs"
run_tests --test-dir build-asan -L unit

cmake -S . -B build-clang "${checked[@]}" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Release \
  -DVRN_BENCH=ON >/dev/null
cmake --build build-clang -j "$jobs"
run_tests --test-dir build-clang -L unit

# Every loader fuzzed briefly from its seed corpus (skipped without clang).
scripts/fuzz.sh 5 "$jobs"
