#!/usr/bin/env bash
# The soak: the AddressSanitizer + UndefinedBehaviorSanitizer build plays headless with the
# autoplay bot for an hour of game time (fixed 1/60 s frames) through the whole game loop, from a
# fresh save, with leak checks at exit. Passes when the run exits 0 and the sanitizers report
# nothing.
#
#   bash scripts/soak.sh [GAME_SECONDS]     (default 3600)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-3600}"
cmake --preset asan >/dev/null
cmake --build --preset asan -j 4 --target paintcrew
data="$(mktemp -d)"
out="$data/stdout.txt"
err="$data/stderr.txt"
trap 'rm -rf "$data"' EXIT
start=$(date +%s)
status=0
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  nice -n 10 build/asan/app/paintcrew --headless --autoplay --seconds "$seconds" --seed 1 \
  --data-dir "$data/save" --dump-store >"$out" 2>"$err" || status=$?
elapsed=$(( $(date +%s) - start ))
cat "$out"
reports="$(grep -cE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$err" || true)"
echo "soak: $seconds s of game time in $elapsed s of wall time; exit $status; sanitizer reports: $reports"
if [ "$status" -ne 0 ] || [ "$reports" -ne 0 ]; then
  grep -E -A20 'ERROR: |runtime error:' "$err" | head -60
  exit 1
fi
