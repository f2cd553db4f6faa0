#!/usr/bin/env bash
# Runs one benchmark program as a smoke run: every benchmark in it for a few iterations over a smaller
# workload (ZOBLE_BENCH_SMOKE, see bench/Smoke.h), to show that each still runs to its end. Fails when
# the program fails or aborts, or when a benchmark reports an error; its timings are never judged.
# A benchmark that cannot run on this machine reports an error starting "skipped:" (a tool that is not
# installed): when every error is such a skip the run exits 77 (skipped), or 1 when ZOBLE_NO_SKIP is
# set (CI, where setup installs everything).
#
#   scripts/bench_smoke.sh [--display] BENCH_PROGRAM [BENCHMARK_ARGS...]
#
# --display runs the program on a virtual display (xvfb-run) when there is one to start, for the
# benchmarks that open a window on the display they are given.
set -uo pipefail
display=0
if [ "${1:-}" = "--display" ]; then
  display=1
  shift
fi
program="${1:?usage: bench_smoke.sh [--display] BENCH_PROGRAM [ARGS...]}"
shift
[ -x "$program" ] || { echo "bench_smoke: no benchmark program at $program" >&2; exit 1; }

out="$(mktemp)"
trap 'rm -f "$out"' EXIT
run=("$program" --benchmark_min_time=0.001 --benchmark_color=false "$@")
if [ "$display" = 1 ] && command -v xvfb-run >/dev/null 2>&1; then
  run=(xvfb-run -a -s "-screen 0 720x1280x24" "${run[@]}")
fi
ZOBLE_BENCH_SMOKE=1 SDL_AUDIODRIVER=dummy "${run[@]}" >"$out" 2>&1
rc=$?
cat "$out"
if [ "$rc" -ne 0 ]; then
  echo "bench_smoke: $(basename "$program") ended with status $rc" >&2
  exit 1
fi
errors="$(grep -c 'ERROR OCCURRED' "$out")"
skips="$(grep -c "ERROR OCCURRED: 'skipped:" "$out")"
if [ "$errors" -gt "$skips" ]; then
  echo "bench_smoke: $((errors - skips)) benchmark(s) of $(basename "$program") reported an error" >&2
  exit 1
fi
if [ "$skips" -gt 0 ]; then
  echo "bench_smoke: $skips benchmark(s) of $(basename "$program") could not run here" >&2
  [ -n "${ZOBLE_NO_SKIP:-}" ] && exit 1
  exit 77
fi
grep -q '^BM_' "$out" || { echo "bench_smoke: $(basename "$program") ran no benchmark" >&2; exit 1; }
exit 0
