#!/usr/bin/env bash
# Shows that with every option off the programs draw and dump byte for byte what an older
# revision drew: both builds play the same scripts headless (code, registration, board,
# links, verification, help, score, a fraction answered right, wrong and unsimplified) on
# the same data files, and every screenshot, dump and score file is compared.
#   scripts/compare-screens.sh REVISION   e.g. the commit before the options were added
# Builds REVISION in build-compare/ (a temporary git worktree); exit code 1 on a difference.
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
rev="${1:?usage : scripts/compare-screens.sh REVISION}"
jobs="${SUITE_JOBS:-$(nproc)}"
work="$top/build-compare"
mkdir -p "$work"
ref="$work/source"
if [ ! -d "$ref" ]; then
  git -C "$top" worktree add --detach "$ref" "$rev" >/dev/null
else
  git -C "$ref" checkout -q --detach "$rev"
fi
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
for tree in "$ref:$work/build" "$top:$top/build"; do
  src="${tree%%:*}" out="${tree#*:}"
  [ -f "$out/CMakeCache.txt" ] || cmake -S "$src" -B "$out" "${gen[@]}" -DSUITE_TESTS=OFF \
    -DSUITE_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  targets=(trialien fraction)
  [ "$out" = "$top/build" ] && targets+=(bundled_content)
  cmake --build "$out" -j "$jobs" --target "${targets[@]}" >/dev/null
done
# The same data beside both: only the programs are compared.
for f in "$top"/build/bin/*.{fac,hlp,DAT,pcx,xgf}; do cp "$f" "$work/build/bin/"; done

register='type PAUL
key Enter
wait 5
key Enter
wait 5
type Dupré
key Tab
type Léa
key Tab
type CE2
key Enter
wait 5'
trialien_script="$register
screenshot t1.png
dump t1.json
click 111 441
wait 5
drag 300 38 518 34
wait 5
drag 193 386 236 327
wait 5
screenshot t2.png
click 42 442
wait 5
screenshot t3.png
dump t3.json
key Enter
wait 5
key F1
wait 5
screenshot t4.png
key Esc
wait 5
key Alt-R
wait 5
screenshot t5.png
dump t5.json"
fraction_script="$register
screenshot f1.png
dump f1.json
type 7
key Tab
type 9
key Enter
wait 5
screenshot f2.png
key Enter
wait 5
key Backspace
key Up
key Backspace
type 1
key Tab
type 2
key Enter
wait 5
screenshot f3.png
dump f3.json
type 2
key Tab
type 4
key Enter
wait 5
screenshot f4.png
dump f4.json
key Enter
wait 5
key F1
wait 5
screenshot f5.png"

status=0
for side in ref new; do
  bin="$work/build/bin"
  [ "$side" = new ] && bin="$top/build/bin"
  for prog in trialien fraction; do
    d="$work/run-$side-$prog"
    rm -rf "$d" && mkdir -p "$d"
    script="$trialien_script" args=(tables NOUVEAU)
    [ "$prog" = fraction ] && script="$fraction_script" args=()
    printf '%s\n' "$script" > "$d/script.txt"
    (cd "$d" && "$bin/$prog" --script=script.txt --seed=7 "${args[@]}" >/dev/null 2>&1 || true)
  done
done
count=0
for prog in trialien fraction; do
  for f in "$work/run-ref-$prog"/*; do
    name="$(basename "$f")"
    [ "$name" = script.txt ] && continue
    count=$((count + 1))
    if cmp -s "$f" "$work/run-new-$prog/$name"; then
      echo "identique : $prog $name ($(sha256sum < "$f" | cut -c1-16))"
    else
      echo "DIFFÉRENT : $prog $name"
      status=1
    fi
  done
done
echo "$count fichiers comparés avec $rev ($(git -C "$ref" rev-parse --short HEAD))"
exit $status
