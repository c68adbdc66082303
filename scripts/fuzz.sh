#!/usr/bin/env bash
# Builds the libFuzzer harnesses of fuzz/ with clang in build-fuzz/ and runs each one for
# SECONDS (20 by default), as many at a time as there are processors (FUZZ_JOBS=N to
# choose), from its seed corpus (fuzz/corpus/NAME) and the inputs earlier runs kept
# (build-fuzz/corpus/NAME). Prints the executions and the crashes of each harness; fails
# when any of them crashes, leaks, hangs (an input over 10 s) or runs out of memory.
#   scripts/fuzz.sh [SECONDS] [NAME...]      NAME: fac series help pcx xgf score journal expression script
#                                            atelier_draft web_gate speech image
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
shift || true
case "$seconds" in
  ''|0|*[!0-9]*) echo "usage : scripts/fuzz.sh [SECONDES] [NOM...]" >&2; exit 2 ;;
esac
all=(fac series help pcx xgf score journal expression script atelier_draft web_gate speech image)
names=("$@")
[ ${#names[@]} -eq 0 ] && names=("${all[@]}")

"$top/scripts/setup.sh" test
build="$top/build-fuzz"
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DSUITE_FUZZ=ON -DSUITE_TESTS=OFF -DSUITE_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "${SUITE_JOBS:-$(nproc)}" --target fuzz_harnesses

jobs="${FUZZ_JOBS:-${SUITE_JOBS:-$(nproc)}}"
logs="$build/logs"
mkdir -p "$logs"
export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

run() {
  local name="$1"
  local harness="$build/fuzz/fuzz_$name"
  [ -x "$harness" ] || { echo "harnais inconnu : $name" >&2; return 2; }
  local corpus="$build/corpus/$name" artifacts="$build/artifacts/$name/" scratch="$build/tmp/$name"
  mkdir -p "$corpus" "$artifacts" "$scratch"
  local dict=()
  [ -f "$top/fuzz/dict/$name.dict" ] && dict=("-dict=$top/fuzz/dict/$name.dict")
  # The harness's scratch folder goes under the build folder, whatever becomes of the run.
  TMPDIR="$scratch" "$harness" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -close_fd_mask=1 -artifact_prefix="$artifacts" "${dict[@]}" \
    "$corpus" "$top/fuzz/corpus/$name" >"$logs/$name.log" 2>&1
}

failed=0
report() {
  local name="$1" rc="$2"
  local execs crashes
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$logs/$name.log" | tail -1)
  crashes=$(find "$build/artifacts/$name" -type f -newer "$logs/$name.start" | wc -l)
  printf '%-11s %10s exécutions, %s plantage(s)\n' "$name" "${execs:-?}" "$crashes"
  if [ "$rc" -ne 0 ] || [ "$crashes" -ne 0 ]; then
    failed=1
    echo "---- $name (code $rc), fin du journal $logs/$name.log :"
    grep -v '^#[0-9]' "$logs/$name.log" | tail -40
    find "$build/artifacts/$name" -type f -newer "$logs/$name.start" -printf '  entrée : %p\n'
  fi
}

pending=("${names[@]}")
while [ ${#pending[@]} -gt 0 ]; do
  batch=("${pending[@]:0:$jobs}")
  pending=("${pending[@]:$jobs}")
  pids=()
  for name in "${batch[@]}"; do
    touch "$logs/$name.start"
    run "$name" & pids+=($!)
  done
  for i in "${!batch[@]}"; do
    rc=0
    wait "${pids[$i]}" || rc=$?
    report "${batch[$i]}" "$rc"
  done
done
exit "$failed"
