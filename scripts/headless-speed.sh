#!/usr/bin/env bash
# How many times faster than real time a headless run plays a painting job with the autoplay
# bot, start-up included: the whole process is timed, and the game time it covered is divided by
# the wall time. The first run starts with no navigation mesh kept (a first start); the later
# ones find the mesh the first one kept beside the save, as every later start does.
#
#   bash scripts/headless-speed.sh [scene] [game-seconds] [runs] [build-dir]
#   (defaults: FirstJob 120 5 build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
scene="${1:-FirstJob}"
seconds="${2:-120}"
runs="${3:-5}"
game="${4:-build/release}/app/paintcrew"
[[ -x "$game" ]] || { echo "headless-speed: $game is missing; build the release preset first" >&2; exit 1; }

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
walls=()
for ((run = 1; run <= runs; run++)); do
    start=$(date +%s.%N)
    "$game" --headless --autoplay --scene "$scene" --seconds "$seconds" --seed 1 \
        --data-dir "$data" --content content > "$data/run.txt" 2>&1 ||
        { cat "$data/run.txt" >&2; exit 1; }
    end=$(date +%s.%N)
    wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
    walls+=("$wall")
    awk -v r="$run" -v w="$wall" -v s="$seconds" \
        'BEGIN { printf "run %d: %s s of game time in %.3f s: %.0fx real time\n", r, s, w, s / w }'
done
grep -E "autoplay:|levels won" "$data/run.txt" | sed 's/^ */last run: /'
median=$(printf '%s\n' "${walls[@]:1}" | sort -n | awk '{ a[NR] = $1 } END { print (NR ? a[int((NR + 1) / 2)] : 0) }')
awk -v w="$median" -v s="$seconds" \
    'BEGIN { if (w > 0) printf "median of the later runs: %.3f s wall, %.0fx real time\n", w, s / w }'
