#pragma once
// A smoke run of the benchmarks (ZOBLE_BENCH_SMOKE set; the test suite runs every benchmark program
// so through scripts/bench_smoke.sh): each benchmark runs a few iterations over a smaller workload,
// only to show that it still runs to its end without an error. Its figures mean nothing then.
#include <cstdlib>

namespace zoble::bench {

/// Whether this is a smoke run.
inline bool Smoke() {
  static const bool on = std::getenv("ZOBLE_BENCH_SMOKE") != nullptr;
  return on;
}

/// `full` in a measuring run, `small` in a smoke run (iteration counts, workload sizes).
template <class T>
T Sized(T full, T small) {
  return Smoke() ? small : full;
}

}  // namespace zoble::bench
