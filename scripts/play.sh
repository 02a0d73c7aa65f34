#!/usr/bin/env bash
# Sets up, builds (release) and launches the game. Extra arguments go to paintcrew.
# Without a display the bot plays the first job headless, from a fresh save, and reports it.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release --target paintcrew
binary=build/release/app/paintcrew
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  if [ $# -gt 0 ]; then
    exec "$binary" --headless "$@"
  fi
  echo "play: no display found; the autoplay bot plays the first job headless (a fresh save in a temporary folder)"
  demo="$(mktemp -d)"
  trap 'rm -rf "$demo"' EXIT
  "$binary" --headless --autoplay --seconds 120 --data-dir "$demo"
  exit
fi
exec "$binary" "$@"
