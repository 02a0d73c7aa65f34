#!/usr/bin/env bash
# Instructions per physics step, engine against Bullet alone, for the three worlds of
# bench/physics_worlds_bench.cpp, counted by callgrind over the same 2,000 steps on each side
# (collection is switched on around the steps only). Instruction counts do not depend on what
# else the machine runs, so these ratios hold steady where timings wander.
#
#   bash scripts/physics-instructions.sh [build-dir]     (default build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/release}"
bench="$build/bench/physics_worlds_bench"
if [[ ! -x "$bench" ]]; then
    echo "physics-instructions: $bench is missing; build the release preset first" >&2
    exit 1
fi
command -v valgrind > /dev/null || { echo "physics-instructions: valgrind is missing (scripts/setup.sh)" >&2; exit 1; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
count() {  # world side -> instructions
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file="$out/$1-$2.out" \
        "$bench" "--instructions=$1:$2" > /dev/null 2>&1
    awk '/^(summary|totals):/ { print $2; exit }' "$out/$1-$2.out"
}
printf '%-4s %16s %16s %8s\n' world engine "Bullet alone" ratio
for world in W1 W2 W3; do
    engine="$(count "$world" engine)"
    bare="$(count "$world" bullet)"
    awk -v w="$world" -v e="$engine" -v b="$bare" \
        'BEGIN { printf "%-4s %16.0f %16.0f %7.2fx   (instructions per step: %.0f / %.0f)\n", w, e, b, e / b, e / 2000, b / 2000 }'
done
