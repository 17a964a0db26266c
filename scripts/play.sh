#!/bin/sh
# play.sh: builds Tesselon and runs it from the build folder, where the
# generated ./data folder lives.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
# Warnings never stop a player's build, even in a folder the tests built
# with warnings as errors.
"$root/scripts/build.sh" "$root/build" -DTESSELON_WERROR=OFF
cd "$root/build"
exec ./tesselon
