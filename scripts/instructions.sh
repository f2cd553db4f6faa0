#!/usr/bin/env bash
# The instruction count of a benchmark run under callgrind: on a shared, busy machine the stable
# figure, where wall and processor times swing with the load. By default the autoplayed 25-move level
# (BM_AutoplayLevel, its three plays, the program's start and end included).
#
#   scripts/instructions.sh [BENCH_PROGRAM [BENCHMARK_FILTER]] [-- CALLGRIND_ARGS...]
#
# Prints the total and keeps the profile (callgrind.out) for callgrind_annotate in a temporary folder
# it names. Exit status 77 when valgrind is not installed (1 with ZOBLE_NO_SKIP set).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
program="$root/build/release/bench/bench_play_level"
filter="^BM_AutoplayLevel"
if [ $# -gt 0 ] && [ "$1" != "--" ]; then program="$1"; shift; fi
if [ $# -gt 0 ] && [ "$1" != "--" ]; then filter="$1"; shift; fi
[ "${1:-}" = "--" ] && shift
if ! command -v valgrind >/dev/null 2>&1; then
  echo "instructions: valgrind is not installed" >&2
  [ -n "${ZOBLE_NO_SKIP:-}" ] && exit 1
  exit 77
fi
[ -x "$program" ] || { echo "instructions: no benchmark program at $program" >&2; exit 1; }
dir="$(mktemp -d -t zoble-callgrind-XXXXXX)"
ZOBLE_ASSETS_DIR="${ZOBLE_ASSETS_DIR:-$root/build/release/assets}" SDL_AUDIODRIVER=dummy \
  valgrind --tool=callgrind --callgrind-out-file="$dir/callgrind.out" "$@" \
  "$program" --benchmark_filter="$filter" >"$dir/bench.txt" 2>"$dir/valgrind.txt" \
  || { cat "$dir/valgrind.txt" >&2; exit 1; }
total="$(awk '/^summary:|^totals:/ { print $2; exit }' "$dir/callgrind.out")"
[ -n "$total" ] || { echo "instructions: callgrind wrote no total" >&2; exit 1; }
grep '^BM_' "$dir/bench.txt" || true
printf 'instructions: %s (%s, %s)\n' "$total" "$(basename "$program")" "$filter"
echo "profile: $dir/callgrind.out (callgrind_annotate --inclusive=yes $dir/callgrind.out)"
