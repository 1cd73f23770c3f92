#!/usr/bin/env bash
# Builds Hoopcraft for the browser and serves it:
#
#   scripts/web.sh                  build, then serve on http://127.0.0.1:8080/ (Ctrl+C stops)
#   scripts/web.sh --host 0.0.0.0   serve the local network too (open it on a phone)
#   scripts/web.sh --port N         another port
#   scripts/web.sh --build-only     build the page in build/web/page and stop
#   scripts/web.sh --smoke          build, then play it in headless Chromium (tests/web/smoke.mjs)
#
# It installs what the browser build needs (scripts/setup.sh --web: Debian's emscripten and
# Chromium), builds SDL2, SDL2_mixer, Bullet and SQLite from Debian's source packages once into a
# cache (scripts/web_deps.sh), then the game with the `web` preset.
set -euo pipefail
cd "$(dirname "$0")/.."

host=127.0.0.1
port=8080
mode=serve
usage="usage: scripts/web.sh [--host ADDRESS] [--port N] [--build-only | --smoke]"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --host) [[ $# -ge 2 ]] || { echo "$usage" >&2; exit 2; }; host=$2; shift 2 ;;
    --port) [[ $# -ge 2 && "$2" =~ ^[0-9]+$ ]] || { echo "$usage" >&2; exit 2; }; port=$2; shift 2 ;;
    --build-only) mode=build; shift ;;
    --smoke) mode=smoke; shift ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done

jobs=$(nproc)
((jobs > 6)) && jobs=6

bash scripts/setup.sh --web
deps=$(bash scripts/web_deps.sh)
export NODE_PATH=/usr/share/nodejs
cmake --preset web -DHOOPCRAFT_WEB_DEPS="$deps" >/dev/null
cmake --build --preset web -j"$jobs"

page=build/web/page
case "$mode" in
  build) echo "The page is in $page: serve it with any static server (scripts/web_server.mjs)." ;;
  smoke) exec node tests/web/smoke.mjs --page "$page" --screenshots build/web/smoke ;;
  serve) exec node scripts/web_server.mjs "$page" --host "$host" --port "$port" ;;
esac
