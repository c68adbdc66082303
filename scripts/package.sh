#!/usr/bin/env bash
# Builds the Debian package into build/ (build/exercices-maths_VERSION_ARCH.deb), from the
# build there when there is one, else from a new one without the tests.
#   scripts/package.sh      (prints the package's path; what the build says goes to stderr)
# The maintainer is named at build time: SUITE_MAINTAINER="Name <address>", else
# DEBFULLNAME and DEBEMAIL (as dch takes them). The package's dates are the changelog's
# (SOURCE_DATE_EPOCH, unless given), so that two builds of one source give the same bytes.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
maintainer="${SUITE_MAINTAINER:-}"
if [ -z "$maintainer" ] && [ -n "${DEBFULLNAME:-}" ] && [ -n "${DEBEMAIL:-}" ]; then
  maintainer="$DEBFULLNAME <$DEBEMAIL>"
fi
if [ -z "$maintainer" ]; then
  echo "package.sh: name the maintainer: SUITE_MAINTAINER=\"Name <address>\" (or DEBFULLNAME and DEBEMAIL)" >&2
  exit 2
fi
signed="$(sed -n 's/^ -- .*@  //p' "$top/packaging/changelog" | head -n 1)"
export SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(date -d "$signed" +%s)}"
"$top/scripts/setup.sh" package
if [ ! -f "$top/build/CMakeCache.txt" ]; then
  gen=()
  command -v ninja >/dev/null && gen=(-G Ninja)
  cmake -S "$top" -B "$top/build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DSUITE_TESTS=OFF >/dev/null
fi
cmake "$top/build" -DSUITE_MAINTAINER="$maintainer" >/dev/null
cmake --build "$top/build" -j "${SUITE_JOBS:-$(nproc)}" >&2
cd "$top/build"
rm -f exercices-maths_*.deb
cpack -G DEB >/dev/null 2>&1 || cpack -G DEB >&2
ls "$top"/build/exercices-maths_*.deb
