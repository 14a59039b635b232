#!/usr/bin/env bash
# Builds the game and its demo data and starts it from a folder holding Data/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)"
game="$root/build/game"
mkdir -p "$game"
"$root/build/tools/make_test_data" "$game"
cd "$game"
exec "$root/build/crestwing"
