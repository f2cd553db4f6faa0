#!/usr/bin/env bash
# Builds the libFuzzer targets over the level text readers, the server replies and the local table files with clang (address and undefined-behaviour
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
# The targets over server replies and local table files link the game's libraries: the main project is
# built with clang and the fuzzer's instrumentation. Coroutine code with sanitizer coverage needs the
# function sanitizer off under clang 14.
game=build/fuzz-game
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize=function -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B "$game" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZOBLE_FUZZ=ON -DZOBLE_BUILD_TESTS=OFF -DZOBLE_BUILD_BENCH=OFF "-DCMAKE_CXX_FLAGS=$flags" "-DCMAKE_C_FLAGS=$flags" \
  "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined" >/dev/null
for src in fuzz/game/*.cpp; do
  t="$(basename "$src" .cpp)"
  cmake --build "$game" -j "$(( $(nproc) < 8 ? $(nproc) : 8 ))" --target "fuzz_$t"
  corpus="$game/corpus/$t"
  mkdir -p "$corpus"
  echo "== fuzz_$t for ${seconds}s"
  ASAN_OPTIONS=detect_leaks=1 "$game/fuzz/game/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$game/" "$corpus" "fuzz/seeds/$t" 2>&1 | tail -n 12
  test "${PIPESTATUS[0]}" -eq 0
done
echo "fuzzing found nothing"
