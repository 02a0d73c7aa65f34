#!/usr/bin/env bash
# Kills the game (SIGKILL) at random moments while the autoplay bot pays into purchase zones
# and buys upgrades, restarting it on the same data folder each time, and checks after every
# restart that the wallet, the zones and the upgrades account for every coin earned.
# Usage: scripts/kill-test.sh [KILLS]   (default 200). Prints the kills and how many broke the sum.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
kills="${1:-200}"
cmake --preset release >/dev/null
cmake --build --preset release -j4 --target paintcrew gameloop_tests >/dev/null
PAINTCREW_KILLS="$kills" build/release/tests/gameloop/gameloop_tests \
  --gtest_filter='MoneyUnderKills.*' | grep -E -A3 '^kills:|Failure|PASSED|after kill'
