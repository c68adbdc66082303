#!/usr/bin/env bash
# Configures and builds the suite in build/ (programs and data files in build/bin).
#   scripts/build.sh [test|package]   the word is passed to scripts/setup.sh
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh" "$@"
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$top/build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$top/build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
elif [ "${1:-}" = test ] && grep -q '^SUITE_TESTS:BOOL=OFF' "$top/build/CMakeCache.txt"; then
  # A build made by scripts/package.sh has no tests: they are added to it.
  cmake -S "$top" -B "$top/build" -DSUITE_TESTS=ON >/dev/null
fi
cmake --build "$top/build" -j "${SUITE_JOBS:-$(nproc)}"
