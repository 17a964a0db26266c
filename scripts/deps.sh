#!/bin/sh
# deps.sh [play|test]
# Installs the Debian packages Tesselon needs: `play` those that build and
# run the game (compiler, CMake, GLFW, OpenGL, OpenAL, the stb headers),
# `test` (the default) those and everything the tests, benchmarks, fuzzing
# and packaging checks use as well. apt-get runs only when something is
# missing, so a second run is quick (one dpkg-query call).
set -eu

# libasound2 is OpenAL Soft's way to the sound card (a desktop routes it to
# its sound server); without it a bare system runs the game silent.
# libx11-dev and libxrandr-dev: the window system's own headers, which
# drawing only what changed reaches through GLFW's native interface.
PLAY_PACKAGES="build-essential cmake pkg-config
libglfw3-dev libgl-dev libx11-dev libxrandr-dev libopenal-dev libstb-dev libasound2"

TEST_PACKAGES="$PLAY_PACKAGES
libgtest-dev libgmock-dev libbenchmark-dev
xvfb xauth openbox wmctrl xdotool x11-utils imagemagick
clang libclang-rt-14-dev clang-format sox vorbis-tools python3
desktop-file-utils strace valgrind file lintian appstream
libxtst-dev libxdamage-dev"

case "${1:-test}" in
  play) PACKAGES=$PLAY_PACKAGES ;;
  test) PACKAGES=$TEST_PACKAGES ;;
  *)
    echo "usage: $0 [play|test]" >&2
    exit 2
    ;;
esac

# dpkg-query names the packages it knows, one a line, and fails when it
# does not know one: those are missing too.
# shellcheck disable=SC2086
installed=$(dpkg-query -W -f='${Status} ${Package}\n' $PACKAGES 2>/dev/null |
  sed -n 's/^install ok installed //p' | tr '\n' ' ' || true)
missing=""
for p in $PACKAGES; do
  case " $installed " in
    *" $p "*) ;;
    *) missing="$missing $p" ;;
  esac
done

[ -z "$missing" ] && exit 0

echo "Installing:$missing"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
