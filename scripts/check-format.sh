#!/bin/sh
# check-format.sh: fails when a C or C++ source differs from what
# clang-format makes of it with the .clang-format at the root, and lists the
# differences. The sources are the files git tracks; outside a git checkout,
# every such file below the root except the build folders. No third-party
# source is kept in the tree (the stb headers come from Debian's libstb-dev).
# Fix a file with `clang-format -i FILE`.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd -P)
cd "$root"

if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format not found (scripts/deps.sh installs it)" >&2
  exit 1
fi

list=$(mktemp "${TMPDIR:-/tmp}/tesselon-format.XXXXXX")
trap 'rm -f "$list"' EXIT INT TERM

if [ "$(git rev-parse --show-toplevel 2>/dev/null || true)" = "$root" ]; then
  git ls-files -z -- '*.c' '*.cc' '*.cpp' '*.h' '*.hpp' >"$list"
else
  find . \( -path './build*' -o -path './out' -o -path './.git' \) -prune -o \
    -type f \( -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.h' \
    -o -name '*.hpp' \) -print0 >"$list"
fi

if [ ! -s "$list" ]; then
  echo "check-format: no C or C++ sources found under $root" >&2
  exit 1
fi

count=$(tr -cd '\0' <"$list" | wc -c)
if ! xargs -0 clang-format --dry-run -Werror <"$list"; then
  echo "check-format: the files above are not formatted; run clang-format -i on them" >&2
  exit 1
fi
echo "check-format: $count files formatted as .clang-format says"
