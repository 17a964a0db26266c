#!/bin/sh
# play.sh [game options...]
# Builds the game alone and runs it. Installs only the Debian packages the
# game needs and builds only the game, its generated data and icons (no
# tests or benchmarks), in a folder of its own, build-play/, so that the
# tests' build/ (warnings as errors, tests on) is never reconfigured by it.
# The game runs from that folder, where the generated ./data folder lives;
# the options are passed on to it (`scripts/play.sh --help` lists them).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir="$root/build-play"

"$root/scripts/deps.sh" play

# Configure once. Later, the build step re-runs CMake by itself when a
# CMakeLists.txt changes, so a second start with nothing changed goes
# straight to the game.
if [ ! -f "$dir/Makefile" ] && [ ! -f "$dir/build.ninja" ]; then
  cmake -S "$root" -B "$dir" -DTESSELON_TESTS=OFF -DTESSELON_BENCH=OFF \
    -DTESSELON_WERROR=OFF
fi
cmake --build "$dir" -j "$(nproc)" --target tesselon

cd "$dir"
exec ./tesselon "$@"
