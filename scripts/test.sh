#!/usr/bin/env bash
# Builds the suite and runs every test.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
"$top/scripts/build.sh" test
cd "$top/build"
ctest --output-on-failure -j "${SUITE_JOBS:-$(nproc)}" --timeout 600
