#!/usr/bin/env bash
# Builds the libFuzzer targets over the level text readers with clang (address and undefined-behaviour
# sanitizers, leak checks on) and runs each for a bounded time. Fails on any crash, leak or report.
# Usage: scripts/fuzz.sh [seconds per target, default 35]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-35}"
build=build/fuzz
cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))"
for src in fuzz/*.cpp; do
  t="$(basename "$src" .cpp)"
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  echo "== fuzz_$t for ${seconds}s"
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
    -print_final_stats=1 -artifact_prefix="$build/" "$corpus" "fuzz/seeds/$t" 2>&1 | tail -n 12
  test "${PIPESTATUS[0]}" -eq 0
done
echo "fuzzing found nothing"
