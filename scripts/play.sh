#!/usr/bin/env bash
# Sets up, builds (release) and launches the game. Extra arguments go to paintcrew.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target paintcrew
binary=build/release/app/paintcrew
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found; running the game headless through its first scenes"
  exec "$binary" --headless --seconds 10 "$@"
fi
exec "$binary" "$@"
