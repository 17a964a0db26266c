#!/bin/sh
# test.sh: checks and runs every test. First the quick checks: that the C
# and C++ sources are formatted (scripts/check-format.sh) and that every
# library includes only the libraries below it that cmake/layers.txt names
# (scripts/check-layers.py); then the builds, all
# with warnings as errors in our own code (TESSELON_WERROR): the normal build
# (unit, display and end-to-end tests), the tests again under
# AddressSanitizer + UndefinedBehaviorSanitizer, then the libFuzzer targets
# (a clang build that holds only them: each replays its seed corpus and
# fuzzes briefly). Tests that need a display run on a private X server that
# is started and stopped for this run.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/deps.sh"
"$root/scripts/check-format.sh"
python3 "$root/scripts/check-layers.py"

"$root/scripts/build.sh" "$root/build" -DTESSELON_WERROR=ON
"$root/scripts/build.sh" "$root/build-asan" -DTESSELON_WERROR=ON \
  -DTESSELON_SANITIZE=ON -DTESSELON_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
"$root/scripts/build.sh" "$root/build-fuzz" -DTESSELON_WERROR=ON \
  -DTESSELON_FUZZ=ON -DTESSELON_TESTS=OFF -DTESSELON_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++

exec "$root/scripts/with-display.sh" "$root/scripts/run-tests.sh" \
  "$root/build" "$root/build-asan" "$root/build-fuzz"
