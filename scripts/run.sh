#!/usr/bin/env bash
# Builds the game and its demo data and starts it from a folder holding Data/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$(nproc)"
# The build writes the demo Data folder into build/game (its demo_data target).
cd "$root/build/game"
exec "$root/build/crestwing"
