#!/bin/sh
# test.sh: builds and runs every test: the normal build (unit, display and
# end-to-end tests), then the tests again under AddressSanitizer +
# UndefinedBehaviorSanitizer, then the libFuzzer targets (a clang build that
# holds only them: each replays its seed corpus and fuzzes briefly). Tests
# that need a display run on a private X server that is started and stopped
# for this run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/build.sh" "$root/build"
"$root/scripts/build.sh" "$root/build-asan" -DTESSELON_SANITIZE=ON \
  -DTESSELON_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
"$root/scripts/build.sh" "$root/build-fuzz" -DTESSELON_FUZZ=ON \
  -DTESSELON_TESTS=OFF -DTESSELON_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

exec "$root/scripts/with-display.sh" "$root/scripts/run-tests.sh" \
  "$root/build" "$root/build-asan" "$root/build-fuzz"
