#!/usr/bin/env bash
# How many times faster than real time a headless run plays a painting job with the autoplay
# bot, start-up included: the whole process is timed, and the game time it covered is divided by
# the wall time. The first run starts with no navigation mesh kept (a first start); the later
# ones find the mesh the first one kept beside the save, as every later start does.
#
#   bash scripts/headless-speed.sh [--workers] [--baseline BUILD-DIR] [scene] [game-seconds] [runs] [build-dir]
#   (defaults: FirstJob 120 5 build/release)
#
#   --workers    the three workers are hired ("Worker1_level" .. "Worker3_level" = 0) and paint too
#   --baseline   another build's game (an older commit, say) plays the same runs in turn with this
#                one, each with a data folder of its own; both medians and their ratio are printed
set -euo pipefail
cd "$(dirname "$0")/.."
extra=()
baseline=""
while [[ $# -gt 0 && "$1" == --* ]]; do
    case "$1" in
        --workers) extra+=(--set Worker1_level=0 --set Worker2_level=0 --set Worker3_level=0); shift ;;
        --baseline) baseline="$2"; shift 2 ;;
        *) echo "headless-speed: unknown option $1" >&2; exit 2 ;;
    esac
done
scene="${1:-FirstJob}"
seconds="${2:-120}"
runs="${3:-5}"
game="${4:-build/release}/app/paintcrew"
sides=("$game")
[[ -n "$baseline" ]] && sides+=("$baseline/app/paintcrew")
for side in "${sides[@]}"; do
    [[ -x "$side" ]] || { echo "headless-speed: $side is missing; build the release preset first" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
declare -A walls
for ((run = 1; run <= runs; run++)); do
    for ((s = 0; s < ${#sides[@]}; s++)); do
        data="$work/data$s"
        mkdir -p "$data"
        start=$(date +%s.%N)
        "${sides[$s]}" --headless --autoplay --scene "$scene" --seconds "$seconds" --seed 1 \
            --data-dir "$data" --content content "${extra[@]}" > "$work/run$s.txt" 2>&1 ||
            { cat "$work/run$s.txt" >&2; exit 1; }
        end=$(date +%s.%N)
        wall=$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.4f", b - a }')
        [[ $run -gt 1 ]] && walls[$s]+="$wall "
        awk -v r="$run" -v w="$wall" -v s="$seconds" -v g="${sides[$s]}" \
            'BEGIN { printf "run %d, %s: %s s of game time in %.3f s: %.0fx real time\n", r, g, s, w, s / w }'
    done
done
median() { printf '%s\n' $1 | sort -n | awk '{ a[NR] = $1 } END { print (NR ? a[int((NR + 1) / 2)] : 0) }'; }
medians=()
for ((s = 0; s < ${#sides[@]}; s++)); do
    grep -E "autoplay:|levels won" "$work/run$s.txt" | sed "s|^ *|last run, ${sides[$s]}: |"
    m=$(median "${walls[$s]:-}")
    medians+=("$m")
    awk -v w="$m" -v s="$seconds" -v g="${sides[$s]}" \
        'BEGIN { if (w > 0) printf "median of the later runs, %s: %.3f s wall, %.0fx real time\n", g, w, s / w }'
done
if [[ ${#sides[@]} -gt 1 ]]; then
    awk -v a="${medians[0]}" -v b="${medians[1]}" \
        'BEGIN { if (a > 0) printf "this build is %.2fx as fast as the baseline\n", b / a }'
fi
