#!/usr/bin/env bash
# Kills the game a few hundred times while the bot plays, at random moments, and checks after
# each kill that the store holds every level end the bot printed and nothing torn: the kill test
# of the suite with more kills, on the release build.
# Usage: scripts/kill_test.sh [kills (default 300)] [seed of the kill times (default 19)]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(( $(nproc) < 6 ? $(nproc) : 6 ))" --target test_app
HOOPCRAFT_KILLS=${1:-300} HOOPCRAFT_KILL_SEED=${2:-19} \
  ./build/release/tests/test_app --gtest_filter='SaveKillTest.*'
