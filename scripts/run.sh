#!/usr/bin/env bash
# Builds the suite and starts one program on the bundled exercises:
#   scripts/run.sh trialien [parameters]     scripts/run.sh fraction [parameters]
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-trialien}"
shift || true
"$top/scripts/build.sh"
# Score files are kept in the current directory: one for the class, outside the sources.
mkdir -p "$top/build/classe"
cd "$top/build/classe"
exec "$top/build/bin/$program" "$@"
