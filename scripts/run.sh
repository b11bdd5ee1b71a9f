#!/usr/bin/env bash
# Installs what the build needs (Debian packages), builds the programs and runs the Event section on the default data directory, C:\VRN (which is
# ~/.local/share/vrn/C/VRN unless VRN_DRIVE_C or XDG_DATA_HOME say otherwise). On the first run
# VRN offers to create its data files there.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
# What the build needs, on a Debian machine.
"$repo/scripts/packages.sh" cmake ninja-build g++ libncurses-dev pkg-config libical-dev
cmake -S "$repo" -B "$repo/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$repo/build" --target vrn vrn-install vrndat-- vrndat90 vrn-ics dist
drive_c="${VRN_DRIVE_C:-${XDG_DATA_HOME:-$HOME/.local/share}/vrn/C}"
mkdir -p "$drive_c/VRN"
cd "$drive_c/VRN"
exec "$repo/build/bin/vrn" -e "$@"
