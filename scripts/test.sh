#!/usr/bin/env bash
# Builds the game twice (a normal build and one with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs every test in both.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

run_build() {
  local dir=$1; shift
  cmake -S "$root" -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  ctest --test-dir "$dir" --output-on-failure -j "$jobs"
}

run_build "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The benchmarks run briefly so they stay built and working; their figures
# are printed, never judged.  They run where the game would, beside the
# demo Data folder.
for bench in "$root"/build/bench/bench_*; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  (cd "$root/build/game" &&
    CRESTWING_BUILD_DIR="$root/build" SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null "$bench" --benchmark_min_time=0.01)
done
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  run_build "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DCRESTWING_SANITIZE=ON -DCRESTWING_BENCH=OFF
