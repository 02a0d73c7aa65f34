#!/usr/bin/env bash
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer + UndefinedBehaviorSanitizer) and
# fuzzes each target for a while, niced, one worker each, all at once. New inputs collect in
# build/fuzz/work/<target> (seeded from fuzz/corpus/<target>); crashes land in
# build/fuzz/crashes/. Copy a crash into fuzz/corpus/<target> once it is fixed, so the suite
# keeps running it.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]     (default 1800 s; content scripted_input store)
#
# At the end it prints each target's executions per second and the coverage it reached.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
seconds="${1:-1800}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(content scripted_input store)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 4
mkdir -p build/fuzz/crashes build/fuzz/logs
pids=()
for target in "${targets[@]}"; do
  work="build/fuzz/work/$target"
  mkdir -p "$work"
  cp -n "fuzz/corpus/$target/"* "$work/" 2>/dev/null || true
  # Content bundles are scenes with their templates: larger than libFuzzer's default length.
  extra=()
  [ "$target" = content ] && extra=(-max_len=131072)
  nice -n 10 "build/fuzz/fuzz/fuzz_$target" "$work" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="build/fuzz/crashes/$target-" "${extra[@]}" \
    >"build/fuzz/logs/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
done
for target in "${targets[@]}"; do
  log="build/fuzz/logs/$target.log"
  last="$(grep -E '^#[0-9]+' "$log" | tail -1 || true)"
  runs="$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)"
  speed="$(grep -E '^stat::average_exec_per_sec' "$log" | awk '{print $2}' || true)"
  echo "$target: ${runs:-?} runs, ${speed:-?} exec/s; last status: ${last:-none}"
  grep -E 'ERROR: |SUMMARY: ' "$log" | head -3 || true
done
exit $status
