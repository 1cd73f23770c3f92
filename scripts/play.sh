#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and starts Hoopcraft in its window.
# Without a display it plays headless instead.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target hoopcraft
game=./build/release/src/hoopcraft
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${SDL_VIDEODRIVER:-}" ]]; then
  headless=(--headless --autoplay --levels 3 --skill 0.85)
  for arg in "$@"; do
    [[ "$arg" == --headless ]] && headless=()
  done
  # Without a window the built-in bot plays the first levels and tells how it goes.
  [[ ${#headless[@]} -gt 0 ]] &&
    echo "No display found: running headless (${headless[*]}) instead of opening the window." >&2
  exec "$game" "${headless[@]}" "$@"
fi
exec "$game" "$@"
