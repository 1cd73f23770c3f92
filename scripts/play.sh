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
  headless=(--headless --frames 600)
  for arg in "$@"; do
    [[ "$arg" == --headless ]] && headless=()
  done
  # The built-in bot (--autoplay) arrives with the shooter; until then ten seconds of frames.
  [[ ${#headless[@]} -gt 0 ]] &&
    echo "No display found: running headless (${headless[*]}) instead of opening the window." >&2
  exec "$game" "${headless[@]}" "$@"
fi
exec "$game" "$@"
