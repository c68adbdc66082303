#!/usr/bin/env bash
# Builds the Debian package into build/ (build/exercices-maths_VERSION_ARCH.deb), from the
# build there when there is one, else from a new one without the tests.
#   scripts/package.sh      (prints the package's path; what the build says goes to stderr)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/setup.sh" package
if [ ! -f "$top/build/CMakeCache.txt" ]; then
  gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S "$top" -B "$top/build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSUITE_TESTS=OFF >/dev/null
fi
cmake --build "$top/build" -j "${SUITE_JOBS:-$(nproc)}" >&2
cd "$top/build"
rm -f exercices-maths_*.deb
cpack -G DEB >/dev/null 2>&1 || cpack -G DEB >&2
ls "$top"/build/exercices-maths_*.deb
