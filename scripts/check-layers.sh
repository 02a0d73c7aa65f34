#!/usr/bin/env bash
# Fails when a file reaches past its layer: game/ and autoplay/ use libraries only through
# platform/ (the standard library and GLM aside), autoplay/ sees platform/ alone, and platform/
# never includes the game, the app or autoplay. Usage: check-layers.sh [ROOT], or --self-test to
# show that it refuses the breaches kept in tests/data/layering.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
if [ "${1:-}" = --self-test ]; then
  if out="$(bash "$here/check-layers.sh" "$here/../tests/data/layering" 2>&1)"; then
    echo "check-layers: the breaches in tests/data/layering were let through" >&2
    exit 1
  fi
  for breach in 'game/Breach.cpp: includes <SDL.h>' 'platform/Breach.cpp: includes "game/' 'autoplay/Breach.cpp: includes "game/'; do
    grep -qF "$breach" <<<"$out" || { echo "check-layers: missed $breach" >&2; echo "$out" >&2; exit 1; }
  done
  grep -q 'glm\|<vector>' <<<"$out" && { echo "check-layers: refused GLM or the standard library" >&2; exit 1; }
  echo "check-layers: every kept breach is refused"
  exit 0
fi
root="${1:-$here/..}"
cd "$root"
bad=0
report() { echo "$1: $2" >&2; bad=1; }

check() {  # check FOLDER ALLOWED_QUOTED_PREFIXES_REGEX ALLOW_ANGLE_LIBRARIES
  local folder="$1" quoted="$2" libraries="$3"
  [ -d "$folder" ] || return 0
  while IFS= read -r line; do
    file="${line%%:*}"; rest="${line#*:}"; rest="${rest#*:}"
    include="$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*//' <<<"$rest")"
    case "$include" in
      \"*)
        name="${include#\"}"; name="${name%%\"*}"
        [[ "$name" =~ $quoted ]] || report "$file" "includes \"$name\", outside its layer"
        ;;
      \<*)
        name="${include#<}"; name="${name%%>*}"
        if [ "$libraries" = no ] && ! [[ "$name" =~ ^glm/ ]] && { [[ "$name" == */* ]] || [[ "$name" == *.h ]]; }; then
          report "$file" "includes <$name>: reach libraries through platform/"
        fi
        ;;
    esac
  done < <(grep -rn -E '^[[:space:]]*#[[:space:]]*include' --include='*.h' --include='*.cpp' "$folder" || true)
}

check game '^(game|platform)/' no
check autoplay '^(autoplay|platform)/' no
check platform '^platform/' yes
if [ "$bad" -ne 0 ]; then
  exit 1
fi
echo "check-layers: game/, autoplay/ and platform/ keep to their layers"
