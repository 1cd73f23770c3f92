#!/usr/bin/env bash
# Builds a libFuzzer target with clang (the fuzz preset) and runs it for a given time:
#
#   scripts/fuzz.sh TARGET SECONDS      TARGET: content (the content loader) or command (the
#                                       automation console's command parser)
#
# The run starts from the seeds in fuzz/corpus/TARGET and keeps the inputs it finds in
# build/fuzz/corpus/TARGET, so that the next run goes on from there. An input that crashes the
# target, or breaks a promise the target checks, is written to build/fuzz/crashes/ and the
# script exits with status 1; replay it with build/fuzz/fuzz/fuzz_TARGET FILE.
set -euo pipefail
cd "$(dirname "$0")/.."

usage="usage: scripts/fuzz.sh content|command SECONDS"
target=${1:-}
seconds=${2:-}
case "$target" in
  content | command) ;;
  *) echo "$usage" >&2; exit 2 ;;
esac
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "$usage (a whole number of seconds)" >&2; exit 2; }

bash scripts/setup.sh
jobs=$(nproc)
((jobs > 6)) && jobs=6
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "fuzz_$target" -j"$jobs"

corpus=build/fuzz/corpus/$target
crashes=build/fuzz/crashes
mkdir -p "$corpus" "$crashes"
# The built-in courts are the richest seed the loader has.
[[ "$target" == content ]] && cp content/default.json "$corpus/default.json"

echo "Fuzzing $target for $seconds s (new inputs in $corpus, crashes in $crashes)"
exec "build/fuzz/fuzz/fuzz_$target" "$corpus" "fuzz/corpus/$target" \
  -dict="fuzz/$target.dict" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -rss_limit_mb=2048 -error_exitcode=1 -timeout_exitcode=1 -artifact_prefix="$crashes/$target-" \
  -print_final_stats=1
